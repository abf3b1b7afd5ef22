// The Draw, arrow and corner buttons under the pages (Button1 to Button9).
#pragma once

#include <QObject>
#include <QPushButton>
#include <QString>

#include <array>

namespace tessaly {

class ButtonCluster : public QObject {
    Q_OBJECT

  public:
    /// Builds the nine buttons on `client` at their places; the corner buttons start hidden.
    explicit ButtonCluster(QWidget* client);

    /// Button1 to Button9 by their number (1 to 9); nullptr for any other number.
    QPushButton* button(int number) const;

    /// set_arrow_mode: Button1 (作図) enabled exactly when `arrows` is false, the four arrows
    /// exactly when it is true.
    void set_arrow_mode(bool arrows);
    /// Button1 to Button5.
    void set_request_buttons_visible(bool visible);
    /// Button6 to Button9.
    void set_corner_buttons_visible(bool visible);

  signals:
    /// One of the nine buttons was clicked; its caption tells which.
    void pressed(const QString& caption);

  private:
    std::array<QPushButton*, 9> buttons_{};
};

} // namespace tessaly

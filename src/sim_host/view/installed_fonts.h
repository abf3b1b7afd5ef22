// Font families for the substitute host's window.
#pragma once

#include <QFontDatabase>
#include <QStringList>

namespace tessaly::sim {

/// The installed ones of `families`, in their order (all of them when none is). Asking Qt for a
/// face that is not installed makes fontconfig search for its fallbacks for every script the
/// texts use, about a millisecond each. (QFontDatabase::hasFamily would ask fontconfig for an
/// alias of each missing face, as slow.)
inline QStringList installed_families(const QStringList& families) {
    const QStringList here = QFontDatabase::families();
    QStringList installed;
    for (const QString& family : families)
        if (here.contains(family)) installed.append(family);
    return installed.isEmpty() ? families : installed;
}

} // namespace tessaly::sim

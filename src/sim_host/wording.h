// How the substitute host words its prompts and messages: the older versions print katakana in
// half-width forms, and every number shown on the command line has a fixed number of decimals.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaly::sim {

/// Full-width katakana (and "ー", "・") replaced by their half-width forms; a voiced kana
/// becomes two characters ("ド" gives "ﾄﾞ"). Every other character is kept.
std::string to_halfwidth_katakana(std::string_view utf8);

/// A value with exactly `decimals` digits after the point, locale-free; "-0.0000" shows as
/// "0.0000".
std::string fixed_decimals(double value, int decimals);

/// One version's wording. Texts are written in full-width katakana; versions that print
/// half-width katakana get them converted. Data (layer names, paths) is never converted.
class Wording {
  public:
    explicit Wording(bool halfwidth_katakana) : halfwidth_(halfwidth_katakana) {}

    /// The text as this version prints it.
    std::string operator()(std::string_view text) const;
    /// The text as this version prints it, each "{}" replaced in order by an argument.
    std::string fill(std::string_view text, std::initializer_list<std::string_view> args) const;

  private:
    bool halfwidth_;
};

} // namespace tessaly::sim

// The languages of the numbered texts: text n of a language is key base + n of language.sys.
#pragma once

namespace qtr {

constexpr int kChineseBase = 100000;
constexpr int kEnglishBase = 200000;

}  // namespace qtr

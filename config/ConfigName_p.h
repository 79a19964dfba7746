// The stored form of names as the config layer's own look-ups test it.
#pragma once

#include <QStringView>

#include <algorithm>

// Whether name is printable ASCII without capitals, so that configName gives it back as it is
// (nothing to trim at U+0020 and below, nothing to lower): a look-up that missed it needs no
// second try with the stored form.
inline bool isStoredConfigName(QStringView name) noexcept
{
  return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return u > u' ' && u < 0x7F && !(u >= u'A' && u <= u'Z');
  });
}

// The stored form of names as the config layer's own look-ups use it.
#pragma once

#include "config/ConfigTypes.h"
#include "core/StrUtils.h"

#include <QStringView>
#include <QVarLengthArray>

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

// The second try of a look-up that missed name: find(the stored form of name), or nullptr when
// that form is name itself. An ASCII name is trimmed and lowered on the stack, as configName
// would (it lowers only 'A' to 'Z' there); any other name goes through configName.
template <class TFind> auto findStoredForm(QStringView name, TFind find) -> decltype(find(name))
{
  if (isStoredConfigName(name))
    return nullptr;
  if (std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
    constexpr qsizetype kStackName = 64; // longer names still work, on the heap
    QVarLengthArray<char16_t, kStackName> lowered;
    for (const QChar c : trimmedView(name)) {
      const char16_t u = c.unicode();
      lowered.append(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
    const QStringView stored(lowered.constData(), lowered.size());
    return stored == name ? nullptr : find(stored);
  }
  const QString stored = configName(name);
  return stored == name ? nullptr : find(QStringView(stored));
}

// The term text of a whole set: the set text writer and its reader.
#include "config/ConfigManager.h"
#include "config/TermApply_p.h"
#include "config/TermText.h"

using namespace Qt::StringLiterals;

QString TConfigManager::Serialize(bool onlychanged, bool all, bool resetchangedflag, bool omitRTS, bool ignorsynchmode)
{
  QString text = u'{' % fName % u",[";
  const qsizetype emptyLength = text.size();
  const size_t end = all ? fSections.size() : size_t(fCount);
  for (size_t i = 0; i < end; ++i) {
    TConfigSection* section = fSections[i].get();
    if (omitRTS && !isOpenSectionName(section->Name()))
      continue;
    section->appendTerm(text, onlychanged, resetchangedflag, ignorsynchmode);
  }
  if (text.size() == emptyLength)
    return QString();
  text += u"]}.";
  if (text.contains(u'|'))
    text.replace(u'|', u"&#124;"_s);
  if (text.contains(u'\''))
    text.replace(u'\'', u"&#39;"_s);
  return text;
}

bool TConfigManager::Unserialize(const QString& data, bool ignorSynchMode)
{
  // 1. Entities back to characters, then the outer term and the set's name.
  QString text = data;
  if (text.contains(u'&')) {
    text.replace(u"&#124;"_s, u"|"_s);
    text.replace(u"&#39;"_s, u"'"_s);
  }
  QStringView whole = termTrim(text);
  if (whole.size() < 2 || whole.back() != u'.')
    return false;
  whole.chop(1);
  QStringView name;
  QStringView rest;
  if (!splitTerm(whole, name, rest) || name != fName)
    return false;

  // 2. Each section term applied to the section of its name (case does not matter).
  return applySectionTerms(
      this, rest, ignorSynchMode, [this](QStringView sectionName, bool&) { return findSection(sectionName); });
}

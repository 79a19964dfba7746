// TSettingsFile: settings files of parameter sets, their safe names and atomic saves, and the
// stored text of each parameter kind.
#include "config/SettingsFile.h"

#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/IniText.h"
#include "config/ScriptWriteScope.h"
#include "core/Codecs.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/VariantConvert.h"
#include "core/VariantList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The integer forms a settings file holds: blanks before, an optional sign, then decimal
// digits, or "$", "0x" or "0X" and hexadecimal digits; nothing after. The magnitude must fit
// 64 bits.
struct TIniInteger {
  quint64 magnitude = 0;
  bool negative = false;
  bool hex = false;
};

std::optional<TIniInteger> readIniInteger(QStringView text)
{
  TIniInteger n;
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ')
    ++i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
    n.negative = text[i++] == u'-';
  if (i < text.size() && text[i] == u'$') {
    n.hex = true;
    ++i;
  } else if (text.mid(i).startsWith(u"0x", Qt::CaseInsensitive)) {
    n.hex = true;
    i += 2;
  }
  if (i == text.size())
    return std::nullopt;
  const quint64 base = n.hex ? 16 : 10;
  for (; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    const int digit = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                      : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                      : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                                                 : -1;
    if (digit < 0 || quint64(digit) >= base)
      return std::nullopt;
    if (n.magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / base)
      return std::nullopt;
    n.magnitude = n.magnitude * base + quint64(digit);
  }
  return n;
}

// The integer of a text for a width (32 or 64 bits): decimal values must fit the signed width
// (or, when unsignedOk, the unsigned one); hexadecimal ones may use the full unsigned width and
// are taken as its bits, then negated for "-". The result is the value's bits.
std::optional<quint64> readIniBits(const QString& text, int bits, bool unsignedOk)
{
  const std::optional<TIniInteger> n = readIniInteger(text);
  if (!n)
    return std::nullopt;
  const quint64 mask = bits == 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
  const quint64 signedMax = mask >> 1;
  if (n->hex ? n->magnitude > mask : n->magnitude > (n->negative ? signedMax + 1 : unsignedOk ? mask : signedMax))
    return std::nullopt;
  return (n->negative ? quint64(0) - n->magnitude : n->magnitude) & mask;
}

// Whether a section name or key written to a file reads back as itself: one line, no outer
// blanks; a key also non-empty, without "=" and not taken for a comment or a section.
bool readsBackAsName(QStringView name, bool key)
{
  if (name.contains(u'\r') || name.contains(u'\n') || name.trimmed().size() != name.size())
    return false;
  if (!key)
    return true;
  return !name.isEmpty() && !name.contains(u'=') && !name.startsWith(u';') && !name.startsWith(u'#')
         && !name.startsWith(u'[');
}

// A value text as one line: written raw, a line break would end the key and let the rest pose
// as further keys or sections.
QString oneLine(QString text)
{
  return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

TVariantDynArray arrayItems(const TVariant& value)
{
  if (value.isArray())
    return value.items();
  if (value.isEmpty())
    return {};
  return {value};
}

// Puts a value read from a file into the parameter: no read-only check, no change query;
// parked while the set is locked, else applied with OnChanged.
void storeReadValue(TConfigParam& param, const TVariant& value)
{
  param.loadValue(value);
}

// The bytes of a settings file; std::nullopt when there is none. Raises EFileReadError when
// one is there but cannot be read.
std::optional<QByteArray> readIfPresent(const QString& path)
{
  return readCappedFileIfPresent(path, TSettingsFile::kMaxFileSize);
}

[[noreturn]] void refuseTooLarge(QStringView where)
{
  throw EConfigError(u"Value too large for %1"_s.arg(where));
}

// Whether the settings file reads (aReading) or writes the parameter: its set decides; a
// parameter outside any set is kept when it is local.
bool keptInSettings(const TConfigParam& param, bool aReading)
{
  const TConfigManager* set = param.manager();
  return set ? set->keepsInSettings(param, aReading) : param.isLocal();
}

QString addressOf(const TConfigParam& param)
{
  return (param.Owner() ? param.Owner()->Name() : QString()) + u'.' + param.Name();
}

// The UTF-8 size of what writeIni would write for the parameter; 0 for what it leaves out.
qint64 storedSize(TConfigParam& param)
{
  if (!keptInSettings(param, false) || param.sameValue(param.GetValue(), param.defaultValue()))
    return 0;
  try {
    return TSettingsFile::writeValue(param, param.GetValue()).toUtf8().size();
  } catch (const Exception&) {
    return 0;
  }
}

// Where the text of a set is largest: the address of the parameter with the longest stored
// value, or the set's name when no parameter writes one.
QString largestValue(TConfigManager& set)
{
  QString where = set.Name();
  qint64 largest = -1;
  for (qsizetype s = 0; s < set.sectionCount(); ++s) {
    TConfigSection* section = set.sectionAt(s);
    for (qsizetype p = 0; p < section->Count(); ++p) {
      TConfigParam* param = section->paramAt(p);
      if (const qint64 size = storedSize(*param); size > largest) {
        largest = size;
        where = addressOf(*param);
      }
    }
  }
  return where;
}

// Writes bytes as the file at path, private to the user (it may hold sign-ins), through the
// program's atomic writer, with the texts of settings files.
void writeAtomically(const QString& path, const QByteArray& bytes)
{
  try {
    writeFileAtomically(path, bytes, TFileAccess::Private);
  } catch (const EFileWriteError& e) {
    const QString reason = e.failure() == TFileWriteFailure::Flush     ? u"flush to disk failed"_s
                           : e.failure() == TFileWriteFailure::Publish ? u"rename failed"_s
                                                                       : e.reason();
    throw EWriteError(u"Cannot write settings file %1: %2"_s.arg(path, reason));
  }
}

} // namespace

QString TSettingsFile::defaultFolder()
{
  return Dirs.Data + u"/config"_s;
}

std::optional<QString> TSettingsFile::filePath(const QString& folder, const QString& setName, QString* reason)
{
  const auto refuse = [&](const QString& why) -> std::optional<QString> {
    if (reason)
      *reason = u"Settings of \"%1\" are not kept: %2"_s.arg(setName, why);
    return std::nullopt;
  };
  if (setName.isEmpty())
    return refuse(u"the name is empty"_s);
  if (setName.startsWith(u'.'))
    return refuse(u"the name begins with \".\""_s);
  // Percent-encoding keeps every byte outside the safe set out of the name ("/" included).
  const QByteArray encoded = setName.toUtf8().toPercentEncoding("@.-_");
  if (encoded.size() + 4 > kMaxFileNameBytes)
    return refuse(u"the name is too long"_s);
  const QString cleanFolder = QDir::cleanPath(folder);
  const QString path = QDir::cleanPath(cleanFolder + u'/' + QString::fromLatin1(encoded) + u".ini"_s);
  if (QFileInfo(path).path() != cleanFolder)
    return refuse(u"the file would lie outside the settings folder"_s);
  return path;
}

void TSettingsFile::Load(TConfigManager& set, bool reloadChangedParams, const QString& folder)
{
  // The file is the user's word, also when a script asks to read it again: what its change
  // handlers write counts as the user's.
  const TScriptWriteScope userFile(false);
  QString reason;
  const std::optional<QString> path = filePath(folder, set.Name(), &reason);
  if (!path) {
    set.Log(reason);
    return;
  }
  if (const std::optional<QByteArray> bytes = readIfPresent(*path))
    LoadFromText(set, *bytes, reloadChangedParams);
}

void TSettingsFile::LoadFromText(TConfigManager& set, const QByteArray& iniText, bool reloadChangedParams)
{
  const TIniText ini(iniText);
  // A change handler may free parameters or sections while they load: the walk goes over a
  // snapshot of both and skips whatever is gone.
  const auto alive = [](const TObject* object, quint64 serial) {
    return TObject::liveObject(reinterpret_cast<quintptr>(object), serial) != nullptr;
  };
  std::vector<std::pair<TConfigSection*, quint64>> sections;
  for (qsizetype s = 0; s < set.sectionCount(); ++s)
    sections.emplace_back(set.sectionAt(s), set.sectionAt(s)->objectSerial());
  for (const auto& [section, sectionSerial] : sections) {
    if (!alive(section, sectionSerial))
      continue;
    std::vector<std::pair<TConfigParam*, quint64>> params;
    for (qsizetype p = 0; p < section->Count(); ++p)
      params.emplace_back(section->paramAt(p), section->paramAt(p)->objectSerial());
    const QString sectionName = section->Name();
    for (const auto& [param, paramSerial] : params) {
      if (alive(param, paramSerial))
        readIni(*param, reloadChangedParams, sectionName, param->Name(), ini);
    }
  }
}

void TSettingsFile::Save(TConfigManager& set, const QString& folder)
{
  QString reason;
  const std::optional<QString> path = filePath(folder, set.Name(), &reason);
  if (!path) {
    set.Log(reason);
    return;
  }
  if (!makePrivateDirs(folder))
    throw EWriteError(u"Cannot create settings folder %1"_s.arg(folder));
  TIniText ini(readIfPresent(*path).value_or(QByteArray()));
  if (SaveToIni(set, ini)) {
    const QByteArray bytes = ini.toUtf8();
    // A file past the cap would be refused by every later Load (and so stop a start).
    if (bytes.size() > kMaxFileSize)
      refuseTooLarge(largestValue(set));
    writeAtomically(*path, bytes);
  } else if (fileExists(*path) && !deleteFile(*path)) {
    throw EWriteError(u"Cannot delete settings file %1"_s.arg(*path));
  }
}

void TSettingsFile::checkValueFits(const TConfigParam& param, const TVariant& value)
{
  if (!param.isLocal())
    return;
  QString text;
  try {
    text = writeValue(param, value);
  } catch (const Exception&) {
    return; // a value of the wrong kind is never written (writeIni logs it)
  }
  const QString section = param.Owner() ? param.Owner()->Name() : QString();
  // The smallest file holding the value: signature, "[section]", "key=value" and an empty
  // line. A UTF-16 unit takes at most 3 UTF-8 bytes, so most values need no measuring.
  constexpr qint64 kFrame = 3 + 4 + 3 + 2;
  if (3 * (qint64(text.size()) + section.size() + param.Name().size()) + kFrame <= kMaxFileSize)
    return;
  TIniText alone;
  alone.setValue(section, param.Name(), text);
  if (alone.toUtf8().size() > kMaxFileSize)
    refuseTooLarge(addressOf(param));
}

bool TSettingsFile::SaveToIni(TConfigManager& set, TIniText& ini)
{
  for (qsizetype s = 0; s < set.sectionCount(); ++s) {
    TConfigSection* section = set.sectionAt(s);
    for (qsizetype p = 0; p < section->Count(); ++p) {
      TConfigParam* param = section->paramAt(p);
      writeIni(*param, section->Name(), param->Name(), ini);
    }
  }
  return ini.eraseEmptySections();
}

void TSettingsFile::readIni(
    TConfigParam& param, bool reloadChangedParams, QStringView section, QStringView key, const TIniText& ini)
{
  if (!keptInSettings(param, true))
    return;
  if (param.Loaded() && !(reloadChangedParams && param.Changed()))
    return;
  bool found = false;
  const QString text = ini.value(section, key, &found);
  param.setLoaded(true);
  storeReadValue(param, found ? readValue(param, text) : param.defaultValue());
}

void TSettingsFile::writeIni(TConfigParam& param, QStringView section, QStringView key, TIniText& ini)
{
  if (!keptInSettings(param, false))
    return;
  param.setChanged(false);
  const TVariant& value = param.GetValue();
  if (param.sameValue(value, param.defaultValue())) {
    ini.deleteKey(section, key);
    return;
  }
  if (!readsBackAsName(section, false) || !readsBackAsName(key, true)) {
    if (TConfigManager* set = param.manager())
      set->Log(u"Settings: %1.%2 not written: the name would not read back"_s.arg(section, key));
    return;
  }
  try {
    ini.setValue(section, key, writeValue(param, value));
  } catch (const Exception& e) {
    // A value of the wrong kind (set by a script) keeps the file's old key.
    if (TConfigManager* set = param.manager())
      set->Log(u"Settings: %1.%2 not written: %3"_s.arg(section, key, e.message()));
  }
}

TVariant TSettingsFile::readValue(const TConfigParam& param, const QString& text)
{
  using T = TConfigParamType;
  const TVariant& def = param.defaultValue();
  switch (param.ParamType()) {
  case T::cpBool: {
    const auto bits = readIniBits(text, 32, false);
    return bits ? TVariant(*bits != 0) : def;
  }
  case T::cpInt:
  case T::cpPlayer:
  case T::cpCard:
  case T::cpSquare:
  case T::cpDice: {
    const auto bits = readIniBits(text, 32, false);
    return bits ? TVariant(qint32(quint32(*bits))) : def;
  }
  case T::cpUint: {
    const auto bits = readIniBits(text, 32, true);
    return bits ? TVariant(quint32(*bits)) : def;
  }
  case T::cpInt64: {
    const auto bits = readIniBits(text, 64, false);
    return bits ? TVariant(qint64(*bits)) : def;
  }
  case T::cpUInt64: {
    const auto bits = readIniBits(text, 64, true);
    return bits ? TVariant(quint64(*bits)) : def;
  }
  case T::cpFloat: {
    const std::optional<TTextNumber> n = readTextNumber(text);
    return n ? TVariant(n->asDouble()) : def;
  }
  case T::cpStr: return text;
  case T::cpUStr: return deBase64(text);
  case T::cpDynArr:
  case T::cpExData: return TVariant::array(varVariant, strToVarArray(deBase64(text), false));
  case T::cpEnum: return enumIndexOf(param, text);
  case T::cpSet: return setFromNames(param, text);
  }
  return def;
}

QString TSettingsFile::writeValue(const TConfigParam& param, const TVariant& value)
{
  using T = TConfigParamType;
  switch (param.ParamType()) {
  case T::cpBool: return varToBoolean(value) ? u"1"_s : u"0"_s;
  case T::cpInt:
  case T::cpUint:
  case T::cpPlayer:
  case T::cpCard:
  case T::cpSquare:
  case T::cpDice: return QString::number(varToInteger(value));
  case T::cpInt64:
  case T::cpUInt64: return QString::number(varToInt64(value));
  case T::cpFloat: return floatToStr(varToDouble(value));
  case T::cpStr: return oneLine(varToStr(value));
  case T::cpUStr: return enBase64(varToStr(value));
  case T::cpDynArr:
  case T::cpExData: return enBase64(varArrayToStr(arrayItems(value), false));
  case T::cpEnum: {
    // The name, unless it would not read back as this value (a name reported from outside may
    // repeat an earlier one, carry outer blanks or a line break): then the decimal index.
    const qint32 index = varToInteger(value);
    if (index >= 0 && index < param.Enums().size()) {
      const QString& name = param.Enums()[index];
      const bool oneLine = !name.contains(u'\r') && !name.contains(u'\n');
      if (oneLine && varToInteger(enumIndexOf(param, name)) == index)
        return name;
    }
    return QString::number(index);
  }
  case T::cpSet: return oneLine(param.setToNames(value));
  }
  return QString();
}

TVariant TSettingsFile::enumIndexOf(const TConfigParam& param, const QString& name)
{
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty())
    return TVariant(varToInteger(param.defaultValue()));
  const QStringList& names = param.Enums();
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (names[i].compare(trimmed, Qt::CaseInsensitive) == 0)
      return TVariant(qint32(i));
  }
  // An index written for a value outside the names.
  bool ok = false;
  const qint32 index = trimmed.toInt(&ok);
  const bool digits =
      std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c == u'-' || (c >= u'0' && c <= u'9'); });
  return ok && digits ? TVariant(index) : TVariant(varToInteger(param.defaultValue()));
}

TVariant TSettingsFile::setFromNames(const TConfigParam& param, const QString& text)
{
  QString body = text.trimmed();
  if (body.isEmpty())
    return TVariant(quint32(varToInt64(param.defaultValue())));
  if (body.startsWith(u'{') && body.endsWith(u'}'))
    body = body.mid(1, body.size() - 2);
  quint32 bits = 0;
  if (!body.isEmpty()) {
    const QStringList& names = param.Enums();
    for (const QString& part : body.split(u',')) {
      const QString name = part.trimmed();
      for (qsizetype i = 0; i < names.size() && i < 32; ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
          bits |= quint32(1) << i;
          break;
        }
      }
    }
  }
  return TVariant(bits);
}

// TSettingsFile: parameter sets kept between runs as INI files "<name>.ini" in the folder
// "config" of the data folder, and the INI text form of each parameter kind.
//
// Deviations kept on purpose:
// - A set's file name is built from its name only after validation: characters outside
//   [A-Za-z0-9_.@-] are percent-encoded (UTF-8 bytes), a name that is empty or begins with "."
//   is refused, and the file must stay inside the folder. A refused set loads nothing and saves
//   nothing; the set's log says why. Every name the program itself uses keeps its file name.
// - Saving is atomic (core/FileWrite.h): the text goes to a temporary file in the same folder
//   (hidden, ".saving-XXXXXX"), which is flushed to disk and then renamed over the old file,
//   mode 0600. An error anywhere leaves the old file as it was; a temporary file left by a kill
//   is removed at the next start (removeStaleSaveTemporaries).
// - No value may make a file that Load would refuse: a local parameter refuses a value too
//   large for any file when it is written, and Save refuses a text past kMaxFileSize.
// - Unsigned kinds read back as unsigned (the written text is the signed one as before) and an
//   unsigned decimal is accepted too.
// - An enumeration value outside its names is written as its decimal index and read back
//   from it; a set name listed twice adds its bit once.
// - A text value's line breaks are written as blanks: a raw line break would end the line and
//   let the rest of the text pose as further keys.
// Which parameters take part is the set's word (TConfigManager::keepsInSettings): a plain set
// reads and writes its local parameters, a room configuration what its own rules name.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <optional>

class TConfigManager;
class TConfigParam;
class TIniText;

class TSettingsFile {
public:
  // The longest settings file accepted on reading: far above any real one, and it keeps a
  // damaged or hostile file from being read into memory whole.
  static constexpr qint64 kMaxFileSize = qint64(16) * 1024 * 1024;
  // The longest file name most Linux file systems take, in bytes.
  static constexpr qsizetype kMaxFileNameBytes = 255;

  // <Data>/config.
  static QString defaultFolder();
  // The file of a set in folder; std::nullopt, with the reason in *reason, for a refused name.
  static std::optional<QString> filePath(const QString& folder, const QString& setName, QString* reason = nullptr);

  // Reads the set's file when it exists. Raises EFileReadError when it exists but cannot be
  // read: larger than kMaxFileSize, not a regular file, or refused by the system. Its changes
  // are never a script's (TScriptWriteScope), whoever asked for the reading.
  static void Load(TConfigManager& set, bool reloadChangedParams, const QString& folder = defaultFolder());
  // Reads an INI text (the language options use it).
  static void LoadFromText(TConfigManager& set, const QByteArray& iniText, bool reloadChangedParams);
  // Writes the set's file, keeping keys no parameter writes; deletes it when no key is left.
  // Raises EWriteError when the folder or file cannot be written, EFileReadError when the old
  // file cannot be read, and EConfigError "Value too large for <section>.<name>" (the
  // parameter with the longest stored value) when the text would pass kMaxFileSize; then
  // nothing is written.
  static void Save(TConfigManager& set, const QString& folder = defaultFolder());
  // Raises EConfigError "Value too large for <section>.<name>" when a local parameter's value
  // could not be kept in a settings file even alone (its smallest file passes kMaxFileSize):
  // the parameter model refuses such a value when it is written, so that no save can make a
  // file that every later Load (and so every start) would refuse.
  static void checkValueFits(const TConfigParam& param, const TVariant& value);
  // Writes every taking-part parameter into ini and erases the sections left without keys;
  // true when some section keeps keys.
  static bool SaveToIni(TConfigManager& set, TIniText& ini);

  // One parameter (section and key as in the set).
  static void
  readIni(TConfigParam& param, bool reloadChangedParams, QStringView section, QStringView key, const TIniText& ini);
  static void writeIni(TConfigParam& param, QStringView section, QStringView key, TIniText& ini);
  // The value a stored text gives for the parameter's kind (the default for an unreadable one).
  static TVariant readValue(const TConfigParam& param, const QString& text);
  // The stored text of a value of the parameter's kind.
  static QString writeValue(const TConfigParam& param, const TVariant& value);

  // The index of an enum name (trimmed, without regard to case); the default for an empty or
  // unknown name, except that a decimal number is read as the index itself.
  static TVariant enumIndexOf(const TConfigParam& param, const QString& name);
  // The bits of "{a,b}" over the enum names; the default for an empty text.
  static TVariant setFromNames(const TConfigParam& param, const QString& text);
};

// The fixture rooms of tests/rooms/data/dev as the service sends them: the texts of a room's
// development folder made the room's package, named as the development loader names them, so
// that a development room, its cached package and the service's package run the same texts.
#pragma once

#include "screens/dialogs/CustomDev.h"
#include "screens/package_text/PackageText.h"

#include <QString>
#include <QStringList>

namespace room_fixtures {

// The development folder of the fixtures: the kinds' folders ("rcus", "dlgs") are in it.
inline QString fixtureDevFolder()
{
  return QStringLiteral(VYND_SOURCE_DIR "/tests/rooms/data/dev");
}

// The package text of the development folder root in the language `language`: an entry
// "name=count" and its lines for each file directly in source/ (named by the file), each file
// of source/inc/ ("inc/" and the file) and language/<language>.lng ("lng"), in that order,
// each folder's files by name; CR LF line ends.
inline QString folderPackageText(const QString& root, const QString& language)
{
  QString package;
  const auto add = [&](const QString& entry, const QString& path) {
    const std::optional<QString> text = TCustomDev::readDevFile(path);
    if (!text)
      return;
    const QStringList lines = splitTextLines(*text);
    package += entry + u'=' + QString::number(lines.size()) + QStringLiteral("\r\n");
    for (const QString& line : lines)
      package += line + QStringLiteral("\r\n");
  };
  const QString source = root + u'/' + TCustomDev::kSourceFolder;
  for (const QString& file : TCustomDev::folderFiles(source))
    add(file, source + u'/' + file);
  const QString include = source + u'/' + TCustomDev::kIncludeFolder;
  for (const QString& file : TCustomDev::folderFiles(include))
    add(TCustomDev::kIncludeFolder + u'/' + file, include + u'/' + file);
  add(TCustomDev::kLanguageText.toString(),
      root + u'/' + TCustomDev::kLanguageFolder + u'/' + language + QStringLiteral(".lng"));
  return package;
}

// The package text of the room folder <fixtureDevFolder()>/<kind>/<name> (folderPackageText).
inline QString roomPackageText(const QString& kind, const QString& name, const QString& language)
{
  return folderPackageText(fixtureDevFolder() + u'/' + kind + u'/' + name, language);
}

// The package of a reply: the package text between the "[INTERF_BEGIN]" and "[INTERF_END]"
// lines.
inline QString roomPackageBlock(const QString& kind, const QString& name, const QString& language)
{
  return kInterfBeginMarker + QStringLiteral("\r\n") + roomPackageText(kind, name, language) + kInterfEndMarker
         + QStringLiteral("\r\n");
}

} // namespace room_fixtures

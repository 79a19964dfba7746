// Reads the service constants embedded in the program: see ServiceConfig.h.
#include "core/ServiceConfig.h"

#include "core/Exception.h"
#include "core/FileRead.h"

#include <QList>

namespace {

// The shipped file is a few lines; anything larger is not ours.
constexpr qint64 kMaxServiceIniSize = 64 * 1024;

const QString kServiceIniPath = QStringLiteral(":/content/service.ini");

} // namespace

QByteArray serviceIniText()
{
  try {
    return readCappedResource(kServiceIniPath, kMaxServiceIniSize);
  } catch (const EFileReadError& e) {
    // The size limit gets its own message; every other read failure is reported as a missing
    // resource.
    if (e.failure() == TFileReadFailure::TooLarge)
      throw Exception(
          QStringLiteral("The service constants (%1) exceed %2 bytes").arg(kServiceIniPath).arg(kMaxServiceIniSize));
    throw Exception(QStringLiteral("The service constants (%1) are missing from the program").arg(kServiceIniPath));
  }
}

namespace {

// A domain becomes a folder name: it must be one non-empty path component.
bool isUsableFolderName(const QString& name)
{
  // "." and ".." would name the current or the parent folder instead of a new one.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
      return false;
  return true;
}

} // namespace

QString serviceIniValue(const QByteArray& iniText, QStringView section, QStringView key)
{
  // The lines below are views into this text, so it must stay alive and unchanged once it is
  // split.
  QString text = QString::fromUtf8(iniText);
  if (text.startsWith(QChar(0xFEFF)))
    text.remove(0, 1);
  bool inSection = false;
  const auto lines = QStringView(text).split(QLatin1Char('\n'));
  for (QStringView line : lines) {
    // Trimming also removes the CR that a CR LF line end leaves after the split at LF.
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1Char('['))) {
      // A header without its closing bracket matches no section, yet still ends the one before it.
      inSection = line.endsWith(QLatin1Char(']'))
                  && line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection)
      continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // The first "=" splits the line, so "a=b=c" gives "b=c" for key "a"; a line with nothing
    // before "=" is skipped. The first matching key wins, even when its value is empty.
    if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1).trimmed().toString();
  }
  return QString();
}

QString serviceDomain()
{
  // Function-local static: read on first use, thread-safe, never changes afterwards.
  static const QString domain = [] {
    // If this throws, the static stays uninitialised and the next call tries again.
    const QString value = serviceIniValue(serviceIniText(), u"service", u"domain");
    if (!isUsableFolderName(value))
      throw Exception(QStringLiteral("The shipped service domain '%1' is not a usable folder name").arg(value));
    return value;
  }();
  return domain;
}

QList<quint32> serviceIdList(QStringView aValue)
{
  QList<quint32> ids;
  for (QStringView item : aValue.split(QLatin1Char(','))) {
    // toUInt clears ok for an empty, negative or too large item: "7, x,,7" gives 7 and 7, since
    // duplicates are kept.
    bool ok = false;
    const quint32 id = item.trimmed().toUInt(&ok);
    if (ok)
      ids << id;
  }
  return ids;
}

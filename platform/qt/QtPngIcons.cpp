// Icons read from PNG files without Qt's image plugins: see QtPngIcons.h.
#include "platform/qt/QtPngIcons.h"

#include <QImageReader>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// The sizes Qt's common style gives the extension button's arrow, one file each.
constexpr int kExtensionSizes[] = {8, 16, 32};

} // namespace

QImage readPngWithoutPlugins(const QString& path)
{
  // Without detection the reader asks only a plugin that names PNG among its formats (none
  // does) and then decodes the file itself; with it, every plugin is loaded to be asked first.
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QIcon programIcon()
{
  return QIcon(QPixmap::fromImage(readPngWithoutPlugins(u":/content/MAINICON.png"_s)));
}

std::optional<QIcon> toolBarExtensionIcon(bool rightToLeft)
{
  const QString pattern = rightToLeft ? u":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-%1.png"_s
                                      : u":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png"_s;
  QIcon icon;
  for (const int size : kExtensionSizes) {
    const QImage image = readPngWithoutPlugins(pattern.arg(size));
    if (image.isNull())
      return std::nullopt;
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

// Icons read from PNG files, which QtGui decodes itself, without Qt's image plugins: an icon
// made from a file's name, or a pixmap loaded from it, has every image plugin installed loaded
// to be asked about the file first (a GIF, an ICO and a JPEG plugin at least), at the start.
#pragma once

#include <QIcon>
#include <QString>

#include <optional>

// The image in the PNG file at path; a null image when it is no PNG.
QImage readPngWithoutPlugins(const QString& path);

// The program's icon (the main window's and the notification area's), ":/content/MAINICON.png".
QIcon programIcon();

// The icon Qt's own styles give the extension button of a horizontal tool bar or menu bar
// (QStyle::SP_ToolBarHorizontalExtensionButton), from the same files of Qt's resources, for a
// layout left to right or right to left; std::nullopt when Qt carries none of those files.
std::optional<QIcon> toolBarExtensionIcon(bool rightToLeft);

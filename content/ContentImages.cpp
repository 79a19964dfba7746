// Anchor of the embedded images (":/content/MAINICON.png"); the resources themselves are
// linked in through the object library that qt_add_resources makes.
namespace vynd::content {
void imageResourcesAnchor() {}
} // namespace vynd::content

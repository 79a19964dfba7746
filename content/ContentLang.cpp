// Anchor of the embedded language content (":/content/lang/..."); the resources themselves are
// linked in through the object library that qt_add_resources makes.
namespace vynd::content {
void langResourcesAnchor() {}
} // namespace vynd::content

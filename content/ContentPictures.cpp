// Anchor of the embedded pictures (":/content/images/..."); the resources themselves are
// linked in through the object library that qt_add_resources makes.
namespace vynd::content {
void pictureResourcesAnchor() {}
} // namespace vynd::content

// Anchor of the embedded texts of the text stores (":/content/interfs/..."); the resources
// themselves are linked in through the object library that qt_add_resources makes.
namespace vynd::content {
void interfsResourcesAnchor() {}
} // namespace vynd::content

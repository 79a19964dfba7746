// Anchor of the embedded sounds (":/content/sounds/SNDS" and the files it lists); the resources
// themselves are linked in through the object library that qt_add_resources makes.
namespace vynd::content {
void soundResourcesAnchor() {}
} // namespace vynd::content

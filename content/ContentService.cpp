// Anchor of the embedded service constants (":/content/service.ini"); the resource itself is
// linked in through the object library that qt_add_resources makes.
namespace vynd::content {
void serviceResourcesAnchor() {}
} // namespace vynd::content

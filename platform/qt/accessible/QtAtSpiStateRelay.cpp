// The relay between the accessibility bus and Qt's AT-SPI bridge (see the header).
#include "platform/qt/accessible/QtAtSpiStateRelay.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMetaObject>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Qt's names (6.4): the connection its bridge opens to the accessibility bus, the path under
// which its object answers for every accessible object, and an object's path under it, the
// interface's id in decimal ("/org/a11y/atspi/accessible/2147483784").
const QString kBusConnection = u"a11y"_s;
const QString kAccessiblePath = u"/org/a11y/atspi/accessible"_s;
const QString kAccessibleInterface = u"org.a11y.atspi.Accessible"_s;
const QString kGetState = u"GetState"_s;
// The interface and member of an object's state change event.
const QString kObjectEvents = u"org.a11y.atspi.Event.Object"_s;
const QString kStateChanged = u"StateChanged"_s;
// The application's property that marks the relay's installation.
constexpr char kInstalledMarker[] = "vyndAtSpiStateRelay";

// The program's interface a bus path names that answers the state question its own way;
// nullptr for any other object.
TQtAtSpiStateAnswer* answerAt(const QString& path)
{
  if (!path.startsWith(kAccessiblePath + u'/'))
    return nullptr;
  bool isId = false;
  const QAccessible::Id id = QStringView(path).mid(kAccessiblePath.size() + 1).toUInt(&isId);
  return isId ? dynamic_cast<TQtAtSpiStateAnswer*>(QAccessible::accessibleInterface(id)) : nullptr;
}

// Stands where Qt's object was registered; Qt's object is its parent, so it goes with it.
class TRelay : public QDBusVirtualObject {
public:
  explicit TRelay(QDBusVirtualObject* qt) : QDBusVirtualObject(qt), fQt(qt) {}

  QString introspect(const QString& path) const override { return fQt->introspect(path); }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
  {
    std::optional<TQtAtSpiStateAnswer::TStateQuestion> question;
    if (message.member() == kGetState && message.interface() == kAccessibleInterface)
      if (TQtAtSpiStateAnswer* asked = answerAt(message.path()))
        question.emplace(*asked);
    return fQt->handleMessage(message, connection);
  }

private:
  QDBusVirtualObject* const fQt;
};

// Puts the relay in Qt's object's place, once that is registered; nothing when it is not (yet)
// or the relay already stands there. Never called while the bus's objects answer a question:
// the connection's object tree stays locked for reading meanwhile.
void standInForQt()
{
  QDBusConnection bus(kBusConnection);
  if (!bus.isConnected())
    return;
  auto* qt = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kAccessiblePath));
  if (!qt || dynamic_cast<TRelay*>(qt))
    return;
  auto* relay = new TRelay(qt);
  bus.unregisterObject(kAccessiblePath);
  if (!bus.registerVirtualObject(kAccessiblePath, relay, QDBusConnection::SubPath)) {
    // Qt's object answers alone again.
    bus.registerVirtualObject(kAccessiblePath, qt, QDBusConnection::SubPath);
    delete relay;
  }
}

// Watches Qt's accessibility for the application object, whose child it is. Qt's bridge
// registers its object right after it makes accessibility active, in the same call: the relay
// takes its place on the next pass of the event loop.
class TActivationWatch : public QObject, public QAccessible::ActivationObserver {
public:
  explicit TActivationWatch(QObject* application) : QObject(application)
  {
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive())
      accessibilityActiveChanged(true);
  }
  ~TActivationWatch() override { QAccessible::removeActivationObserver(this); }
  TActivationWatch(const TActivationWatch&) = delete;
  TActivationWatch& operator=(const TActivationWatch&) = delete;

  void accessibilityActiveChanged(bool active) override
  {
    if (active)
      QMetaObject::invokeMethod(this, &standInForQt, Qt::QueuedConnection);
  }
};

} // namespace

void tellScreenReadersState(QAccessible::Id id, const QString& state, bool set)
{
  QDBusConnection bus(kBusConnection);
  if (!QAccessible::isActive() || !bus.isConnected())
    return;
  // The event's arguments as AT-SPI lays them out: the state, whether it is set, an unused
  // number and value, and the event's properties (none).
  QDBusMessage event =
      QDBusMessage::createSignal(kAccessiblePath + u'/' + QString::number(id), kObjectEvents, kStateChanged);
  event << state << int(set) << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
  bus.send(event);
}

void installQtAtSpiStateRelay()
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || app->property(kInstalledMarker).toBool())
    return;
  new TActivationWatch(app);
  app->setProperty(kInstalledMarker, true);
}

// What the interfaces of widgets with virtual children share (a list's rows, a page's links):
// the child's interface, which has no object and no children of its own and whose window and
// parent are its widget's, and the owner's record of the children it made.
//
// Main thread only.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

// A virtual child of a widget's interface; its widget may go before it (it then reports no
// window and no parent).
class TQtAccessibleVirtualChild : public QAccessibleInterface {
public:
  explicit TQtAccessibleVirtualChild(QWidget* owner) : fOwner(owner) {}

  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return fOwner ? fOwner->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(fOwner.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

protected:
  QPointer<QWidget> fOwner;
};

// Deletes the interfaces of `ids` so that none of their ids is given to the next interface
// made. Qt gives a new interface the id it gave last when that one is free again, and a screen
// reader that kept what it read of the deleted one would read it for the new one: a placeholder,
// seen by no one, takes the id Qt gives next while they go.
inline void deleteAccessibleInterfaces(const std::vector<QAccessible::Id>& ids)
{
  class TPlaceholder : public TQtAccessibleVirtualChild {
  public:
    TPlaceholder() : TQtAccessibleVirtualChild(nullptr) {}
    bool isValid() const override { return false; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return {}; }
  };
  if (ids.empty())
    return;
  const QAccessible::Id placeholder = QAccessible::registerAccessibleInterface(new TPlaceholder);
  for (const QAccessible::Id id : ids)
    QAccessible::deleteAccessibleInterface(id);
  QAccessible::deleteAccessibleInterface(placeholder);
}

// The children an interface made, by index: each made once and registered with Qt (which then
// owns it), deleted with the record (deleteAccessibleInterfaces). A child whose index is no
// longer shown reports itself invalid (its own isValid).
// A child may be made for one look of what it shows (a text the owner composes, say, of its name
// and states): asked for another look at its index, the record makes a new child there, and the
// old one is no longer any child of the owner (current() says so). The old one is deleted once
// the event loop is back (it may be answering a question meanwhile), or with the record.
class TQtAccessibleChildren {
public:
  TQtAccessibleChildren() = default;
  TQtAccessibleChildren(const TQtAccessibleChildren&) = delete;
  TQtAccessibleChildren& operator=(const TQtAccessibleChildren&) = delete;
  ~TQtAccessibleChildren()
  {
    for (const auto& [index, made] : fMade)
      fRetired->push_back(made.id);
    deleteAccessibleInterfaces(*fRetired);
  }

  // The child at index, made by make() the first time.
  template <typename F> QAccessibleInterface* at(int index, F make) { return at(index, QString(), make); }
  // The child at index for that look, made by make() the first time or when the look changed.
  template <typename F> QAccessibleInterface* at(int index, const QString& look, F make)
  {
    if (const auto found = fMade.find(index); found != fMade.end()) {
      QAccessibleInterface* made = QAccessible::accessibleInterface(found->second.id);
      if (made && found->second.look == look)
        return made;
      if (made)
        retire(found->second.id);
    }
    QAccessibleInterface* made = make();
    fMade[index] = {QAccessible::registerAccessibleInterface(made), look};
    return made;
  }
  // Whether child is the one made at index for its latest look.
  bool current(const QAccessibleInterface* child, int index) const
  {
    const auto found = fMade.find(index);
    return found != fMade.end() && found->second.id == QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
  }
  // The index of child among the first `count`; -1 when it is none of them.
  int indexOf(const QAccessibleInterface* child, int count) const
  {
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (const auto& [index, made] : fMade)
      if (made.id == id)
        return index < count ? index : -1;
    return -1;
  }

private:
  struct TMade {
    QAccessible::Id id;
    QString look;
  };
  using TRetired = std::vector<QAccessible::Id>;

  // Deletes the child on the event loop's next pass, or with the record if that comes first.
  void retire(QAccessible::Id id)
  {
    if (fRetired->empty() && QCoreApplication::instance())
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [retired = std::weak_ptr<TRetired>(fRetired)] {
            if (const auto left = retired.lock()) {
              deleteAccessibleInterfaces(*left);
              left->clear();
            }
          },
          Qt::QueuedConnection);
    fRetired->push_back(id);
  }

  std::map<int, TMade> fMade;
  const std::shared_ptr<TRetired> fRetired = std::make_shared<TRetired>();
};

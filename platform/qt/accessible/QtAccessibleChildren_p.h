// What the interfaces of widgets with virtual children share (a list's rows, a page's links):
// the child's interface, which has no object and no children of its own and whose window and
// parent are its widget's, and the owner's record of the children it made.
//
// Main thread only.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

#include <map>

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

// The children an interface made, by index: each made once and registered with Qt (which then
// owns it), deleted with the record. A child whose index is no longer shown reports itself
// invalid (its own isValid).
class TQtAccessibleChildren {
public:
  TQtAccessibleChildren() = default;
  TQtAccessibleChildren(const TQtAccessibleChildren&) = delete;
  TQtAccessibleChildren& operator=(const TQtAccessibleChildren&) = delete;
  ~TQtAccessibleChildren()
  {
    for (const auto& [index, id] : fIds)
      QAccessible::deleteAccessibleInterface(id);
  }

  // The child at index, made by make() the first time.
  template <typename F> QAccessibleInterface* at(int index, F make)
  {
    if (const auto found = fIds.find(index); found != fIds.end())
      if (QAccessibleInterface* made = QAccessible::accessibleInterface(found->second))
        return made;
    QAccessibleInterface* made = make();
    fIds[index] = QAccessible::registerAccessibleInterface(made);
    return made;
  }
  // The index of child among the first `count`; -1 when it is none of them.
  int indexOf(const QAccessibleInterface* child, int count) const
  {
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (const auto& [index, childId] : fIds)
      if (childId == id)
        return index < count ? index : -1;
    return -1;
  }

private:
  std::map<int, QAccessible::Id> fIds;
};

// THtNodeList, a list of nodes (the result of the selector search and of JQuery): a TList
// whose members work on every node it holds.
#pragma once

#include "scripter/OwnedObject.h"
#include "scripter/ScriptList.h"

#include <vector>

class TTreeNode;
class TScriptFunc;

class THtNodeList : public TList {
public:
  THtNodeList() = default;
  ~THtNodeList() override;

  // Adds a node object the list made itself and frees with itself (unless a script freed it
  // first).
  void AddMade(TTreeNode* node);
  // The nodes held now, in order (items that are not nodes, or freed, are skipped).
  std::vector<TTreeNode*> Nodes() const;

  // Members for scripts (see the table in HtNodeList.cpp).
  void RemoveItem(qint32 index);
  QString GetAttr(const QString& name) const;
  THtNodeList* SetAttr(const QString& name, const QString& value);
  QString GetCSS(const QString& name) const;
  THtNodeList* SetCSS(const QString& name, const QString& value);
  void SortbyAttr(const QString& name, bool numeric);
  THtNodeList* AddClass(const QString& name);
  THtNodeList* RemoveClass(const QString& name);
  THtNodeList* ToggleClass(const QString& name);
  THtNodeList* ParentList() const;
  THtNodeList* Children(const QString& selector) const;
  THtNodeList* Append(const QString& html);
  THtNodeList* Each(TObject* callback);
  void SortElements(const QString& name, bool numeric);

  static const TClassInfo& ScriptClassInfo();

private:
  std::vector<TObjectRef> fMade;
};

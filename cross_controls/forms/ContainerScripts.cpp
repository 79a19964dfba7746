// TContainer's script class: the layout enumerations, the factories (kinds built elsewhere come
// through ControlClasses.h), the children's members and the member handler; the table at the
// end.
#include "cross_controls/forms/Container.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlProperties_p.h"
#include "cross_controls/base/ControlThread_p.h"
#include "platform/GuiPlatform.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

// Gives scripts a container to build, fill with child controls and lay out. Factories with fixed
// declarations pack their arguments in order and go through add to AddKind; factories with an open
// argument count, children called by name and the flex members arrive in answerContainerMember,
// which uses the same AddKind for its own factories. ScriptClassInfo binds these functions and the
// property accessors to their script names, wrapped so that they run on the main thread. A
// container made here starts as a bare panel, whereas the factories work on one that exists
// already.
TContainer* TContainer::createForScript(TObject* aOwner)
{
  // An assert is gone from builds that disable Qt's assertions, and the platform is dereferenced
  // just below, so the platform has to be installed before a script can create a container.
  Q_ASSERT_X(TGuiPlatform::installed(), "TContainer", "controls need an installed platform");
  // A container made by a script directly has no name (the factories name theirs).
  auto container = std::make_unique<TContainer>(aOwner, QString());
  // The native panel is set first because setTabStop below reaches it through Obj().
  container->SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel));
  // It only holds controls: Tab goes round them and never stops on it, which has no name to
  // speak.
  container->Obj()->setTabStop(false);
  // Until this point the unique_ptr frees the container if a step above throws; from here the raw
  // pointer is the caller's.
  return container.release();
}

namespace {

using C = TContainer;

// --- The layout enumerations, second names of the engine's values in the same order ---

const QStringList kFlexDirectionNames = {u"fdColumn"_s, u"fdColumnReverse"_s, u"fdRow"_s, u"fdRowReverse"_s};
// The position in the list is the script's value: alAuto is 0, alCenter 2, alSpaceAround 7. A name
// put in the middle would shift those after it away from TAlign. AlignItems and AlignContent share
// the type, and their writers name TAlign::SpaceAround as the last value, so a longer list needs
// that bound changed too.
const QStringList kAlignNames = {u"alAuto"_s,
                                 u"alFlexStart"_s,
                                 u"alCenter"_s,
                                 u"alFlexEnd"_s,
                                 u"alStretch"_s,
                                 u"alBaseline"_s,
                                 u"alSpaceBetween"_s,
                                 u"alSpaceAround"_s};
// Same rule as for TAlign: jcSpaceEvenly, at 5, pairs with the bound TJustify::SpaceEvenly in the
// JustifyContent property.
const QStringList kJustifyNames = {
    u"jcFlexStart"_s, u"jcCenter"_s, u"jcFlexEnd"_s, u"jcSpaceBetween"_s, u"jcSpaceAround"_s, u"jcSpaceEvenly"_s};
const QStringList kWrapNames = {u"fwDisable"_s, u"fwEnable"_s, u"fwReverse"_s};
// The list and label controls' enumerations.
const QStringList kListItemSelectModeNames = {u"siSingle"_s, u"siMulti"_s, u"siExtended"_s};
const QStringList kTextAlignNames = {u"taLeft"_s, u"taCenter"_s, u"taRight"_s};

// --- Factories of fixed declarations: every argument goes to the kind's creator ---

TCustomControl* add(C* container, const QString& aClassName, const TControlArgs& aArgs)
{
  // The class name selects the kind and the arguments are matched by position alone. Swapping two
  // of the same type in a wrapper below still compiles, so their order has to follow what the
  // kind's creator reads.
  return container->AddKind(aClassName, aArgs);
}

TCustomControl* addButton(C* c, const QString& aName, bool aEnabled)
{
  return add(c, u"TButton"_s, {TVariant(aName), TVariant(aEnabled)});
}
TCustomControl* addCheckBox(C* c, const QString& aName, bool aChecked)
{
  return add(c, u"TCheckBox"_s, {TVariant(aName), TVariant(aChecked)});
}
TCustomControl* addLabel(C* c, const QString& aName, bool aWordWrap)
{
  return add(c, u"TLabel"_s, {TVariant(aName), TVariant(aWordWrap)});
}
TCustomControl* addChatPanel(C* c, const QString& aName)
{
  return add(c, u"TChatPanel"_s, {TVariant(aName)});
}
TCustomControl* addDateEdit(C* c, const QString& aName, double aDate, double aMin, double aMax)
{
  // The three doubles are wrapped as date variants, so the creator can tell them from plain
  // numbers. The declared default of 0 is passed on in the same way.
  return add(c, u"TDateEdit"_s, {TVariant(aName), TVariant::date(aDate), TVariant::date(aMin), TVariant::date(aMax)});
}
TCustomControl* addPanel(C* c,
                         const QString& aName,
                         bool aTransparent,
                         bool aVisible,
                         qint32 aLeft,
                         qint32 aTop,
                         qint32 aWidth,
                         qint32 aHeight)
{
  // Omitted script arguments are filled from the declaration before this runs, so the creator gets
  // seven values: addPanel('p') arrives as 'p', false, true, -1, -1, -1, -1.
  return add(c,
             u"TPanel"_s,
             {TVariant(aName),
              TVariant(aTransparent),
              TVariant(aVisible),
              TVariant(aLeft),
              TVariant(aTop),
              TVariant(aWidth),
              TVariant(aHeight)});
}
TCustomControl* addScrollBox(C* c, const QString& aName)
{
  return add(c, u"TScrollBox"_s, {TVariant(aName)});
}
TCustomControl* addTrackBar(C* c, const QString& aName, qint32 aPos, qint32 aMin, qint32 aMax)
{
  return add(c, u"TTrackBar"_s, {TVariant(aName), TVariant(aPos), TVariant(aMin), TVariant(aMax)});
}
TCustomControl* addImage(C* c, const QString& aName)
{
  return add(c, u"TImage"_s, {TVariant(aName)});
}
TCustomControl*
addPaintBox(C* c, const QString& aName, bool aVisible, qint32 aLeft, qint32 aTop, qint32 aWidth, qint32 aHeight)
{
  // Unlike addPanel's list there is no transparency flag, so visibility comes second and the four
  // numbers start at index 2.
  return add(
      c,
      u"TPaintBox"_s,
      {TVariant(aName), TVariant(aVisible), TVariant(aLeft), TVariant(aTop), TVariant(aWidth), TVariant(aHeight)});
}
TCustomControl* addWebBrowser(
    C* c, const QString& aName, const QString& aContent, bool aFullFunctionality, qint32 aMinWidth, qint32 aMinHeight)
{
  return add(
      c,
      u"TWebBrowser"_s,
      {TVariant(aName), TVariant(aContent), TVariant(aFullFunctionality), TVariant(aMinWidth), TVariant(aMinHeight)});
}
TCustomControl* addCustomExPanel(C* c, TObject* aData, const QString& aName)
{
  // In the four ExPanel factories the data object comes first and the name second, while the other
  // factories start with the name.
  return add(c, u"TCustomExPanel"_s, {VarFromObject(aData), TVariant(aName)});
}
TCustomControl* addCardsExPanel(C* c, TObject* aData, const QString& aName, quint8 aViewMode)
{
  // The view mode stays a byte variant, matching the Byte in the declaration, instead of widening
  // to an integer.
  return add(c, u"TCardsExPanel"_s, {VarFromObject(aData), TVariant(aName), TVariant::byte(aViewMode)});
}
TCustomControl* addBoardExPanel(C* c, TObject* aData, const QString& aName, qint32 aBorder, qint32 aRotation)
{
  return add(c, u"TBoardExPanel"_s, {VarFromObject(aData), TVariant(aName), TVariant(aBorder), TVariant(aRotation)});
}
TCustomControl* addDiceExPanel(C* c, TObject* aData, const QString& aName)
{
  return add(c, u"TDiceExPanel"_s, {VarFromObject(aData), TVariant(aName)});
}

// --- Children ---

void clearMethod(C* c)
{
  // The qualified name binds the call to TContainer's own Clear, so an override in a derived class
  // would not run from here.
  c->TContainer::Clear();
}
void deleteMethod(C* c, TCustomControl* child)
{
  // The script's Delete is carried out by Detach; nothing is freed in this function itself.
  c->Detach(child);
}
qint32 indexOfMethod(C* c, TCustomControl* o)
{
  return c->IndexOf(o);
}
TCustomControl* childrensMethod(C* c, qint32 aIndex)
{
  TCustomControl* child = c->Children(aIndex);
  // A null from Children means there is no child at that index. It is reported as a list index
  // error carrying the index, so the script does not mistake it for an ordinary result.
  if (!child)
    EListError::IndexError(aIndex);
  return child;
}

// --- Member handler ---

// A factory taking a variable number of arguments: the class and the defaults of its
// arguments in order; missing trailing arguments take them, extra ones are ignored.
struct TVariadicFactory {
  // Compared with a name already trimmed and lower-cased, so an entry with a capital letter would
  // never match.
  QString Member; // lower-cased
  QString ClassName;
  // Its length is also the full argument count of the factory: factoryArgs takes no more values
  // than there are defaults.
  TControlArgs Defaults;
};

// A row here is enough to give scripts another factory, because the handler walks this table and
// ScriptClassInfo needs no entry for it. The defaults have to stand in the order the kind's
// creator reads them.
const std::vector<TVariadicFactory>& variadicFactories()
{
  // An empty variant is the default for the item arguments. The rows hold copies, so the table
  // does not depend on this local after the first call.
  const TVariant noItems;
  static const std::vector<TVariadicFactory> factories = {
      {u"addtextedit"_s,
       u"TTextEdit"_s,
       {TVariant(QString()), TVariant(QString()), TVariant(qint32(0)), TVariant(qint32(-1)), TVariant(qint32(-1))}},
      {u"addshortcutedit"_s, u"TShortCutEdit"_s, {TVariant(QString()), TVariant(qint32(0))}},
      {u"addcombobox"_s, u"TComboBox"_s, {TVariant(QString()), noItems, TVariant(qint32(-1))}},
      {u"addlistbox"_s,
       u"TListBox"_s,
       {TVariant(QString()), noItems, TVariant(qint32(-1)), TVariant(qint32(0)), TVariant(qint32(0))}},
      {u"addlistview"_s,
       u"TListView"_s,
       {TVariant(QString()), noItems, noItems, TVariant(qint32(-1)), TVariant(qint32(0)), TVariant(qint32(0))}},
  };
  return factories;
}

// The arguments of a call as a factory's: the given ones, then the defaults.
TControlArgs factoryArgs(const TScriptArgs& args, const TControlArgs& defaults)
{
  // Starting from the defaults keeps the result at full length. With addListBox('a', items) it
  // becomes 'a', items, -1, 0, 0.
  TControlArgs out = defaults;
  // The smaller count bounds the loop on both sides: addShortCutEdit('k', 5, 9) has two defaults,
  // so 9 is dropped. A Null given by the script still replaces its default, since only the
  // position counts.
  for (qint32 k = 0; k < std::min<qint32>(args.Count(), qint32(defaults.size())); ++k)
    out[k] = args.Value(k);
  return out;
}

// The items a flexorder or flexpriority read orders by: one argument is an array, a single
// value or Null (none); two or more are the items themselves.
QList<TVariant> orderItems(const TScriptArgs& args)
{
  // A single argument is unfolded, so flexOrder([a, b]) and flexOrder(a, b) give the same two
  // items. Null gives an empty list, which differs from passing no argument: the handler treats
  // that as a read of the container's own number.
  if (args.Count() == 1) {
    const TVariant value = args.Value(0);
    if (value.isArray())
      return value.items();
    if (value.isNull())
      return {};
    return {value};
  }
  // With several arguments nothing is unfolded: an array or a Null among them stays one item.
  QList<TVariant> items;
  for (qint32 k = 0; k < args.Count(); ++k)
    items.append(args.Value(k));
  return items;
}

// 1. A child's name. 2. find. 3. The variable-argument factories. 4, 5. flexorder and
// flexpriority. 6. The control base's handler.
bool answerContainerMember(C& container, TMemberCall& call)
{
  // Children are looked up before the built-in names, so a child called flexOrder or addListBox
  // hides the member of that name here.
  const QString name = call.Name.trimmed().toLower();
  // 1.
  if (TControl* child = container.Find(name)) {
    // An assignment to a child's name is claimed as answered but changes nothing, and the steps
    // below do not see it.
    if (!call.IsSetter)
      call.Result = VarFromObject(child);
    return true;
  }
  // These members are calls, so an assignment to one of their names passes on to the base handler.
  if (!call.IsSetter) {
    // 2.
    if (name == u"find"_s && call.Args.Count() == 1) {
      // The searched name is passed as the script wrote it, without the trimming and lower-casing
      // applied to the member name. With another number of arguments find is not answered here and
      // goes on to the base.
      call.Result = VarFromObject(container.Find(call.Args.Text(0)));
      return true;
    }
    // 3.
    for (const TVariadicFactory& factory : variadicFactories())
      if (name == factory.Member) {
        call.Result = VarFromObject(container.AddKind(factory.ClassName, factoryArgs(call.Args, factory.Defaults)));
        return true;
      }
  }
  // 4, 5.
  const bool order = name == u"flexorder"_s;
  // Both names share one branch, and the flag picks between order and priority in each of its
  // three cases.
  if (order || name == u"flexpriority"_s) {
    if (call.IsSetter) {
      // On an assignment call.Result brings the new value in, instead of carrying an answer out.
      order ? container.SetflexOrder(varToInteger(call.Result)) : container.SetflexPriority(varToInteger(call.Result));
    } else if (call.Args.Count() == 0) {
      // Without arguments the member is the container's own number, not that of its children.
      call.Result = TVariant(qint32(order ? container.flexOrder() : container.flexPriority()));
    } else {
      // Arguments turn the read into a command on the children: flexOrder(a, b) hands the list a,
      // b to SetChildrenFlexOrder and answers with an empty value.
      const QList<TVariant> items = orderItems(call.Args);
      order ? container.SetChildrenFlexOrder(items) : container.SetChildrenFlexPriority(items);
      call.Result = TVariant();
    }
    return true;
  }
  // 6.
  const THtGenericMethodHandler base = TCustomControl::ScriptClassInfo().Handler;
  // Coming last, the base sees just the names left unanswered above. When it has no handler the
  // result is false, meaning the member was not answered.
  return base && base(call);
}

// --- Properties ---

C* self(TObject* object)
{
  // The cast is unchecked. It holds because the accessors using it are registered on TContainer's
  // class alone, so the object is a TContainer or derived from it.
  return static_cast<C*>(object);
}
TVariant readCount(TObject* object)
{
  return TVariant(qint32(self(object)->Count()));
}
// A container whose children are going (ChildrenGoing) is not the script's to free.
bool mayFreeContainer(const TObject* object)
{
  return !static_cast<const C*>(object)->ChildrenGoing();
}
// The property table takes plain functions without an edge parameter, so the edge is a template
// argument and each padding property gets its own instance.
template <TEdge Edge> TVariant readPadding(TObject* object)
{
  return TVariant::single(self(object)->Padding(Edge));
}
template <TEdge Edge> void writePadding(TObject* object, const TVariant& value)
{
  self(object)->SetPadding(Edge, FlexToSingle(varToDouble(value)));
}

} // namespace

// The record is a local static: the first call builds it and later calls return the same
// reference. The name lists above are globals it reads at that moment, so the first call belongs
// after static initialisation. Parameters in the signature texts have to keep the order and types
// of the bound functions. Child names, find, the variable-argument factories and the flex order
// and priority members have no entry here, because the handler answers them.
const TClassInfo& TContainer::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TContainer"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject)"_s)
      .MayFree(&mayFreeContainer)
      .Handler(&mainThreadHandler<C, &answerContainerMember>)
      .Enum(u"TFlexDirection"_s, kFlexDirectionNames)
      .Enum(u"TAlign"_s, kAlignNames)
      .Enum(u"TJustify"_s, kJustifyNames)
      .Enum(u"TWrap"_s, kWrapNames)
      .Enum(u"TListItemSelectMode"_s, kListItemSelectModeNames)
      .Enum(u"TTextAlign"_s, kTextAlignNames)
      // The factories.
      .Method<onMainThread<&addButton>>(u"addButton(aName: String=''; aEnabled: boolean=true): TButton"_s)
      .Method<onMainThread<&addCheckBox>>(u"addCheckBox(aName: String=''; aChecked: Boolean=false): TCheckBox"_s)
      .Method<onMainThread<&addLabel>>(u"addLabel(aName: String=''; aWordWrap: boolean=false): TLabel"_s)
      .Method<onMainThread<&addChatPanel>>(u"addChatPanel(aName: string=''): TContainer"_s)
      .Method<onMainThread<&addDateEdit>>(u"addDateEdit(aName: String = ''; aDate: TDateTime = 0; aMin: TDateTime = 0; aMax: TDateTime = 0): TTextEdit"_s)
      .Method<onMainThread<&addPanel>>(u"addPanel(const aName: string=''; const aTransparent: boolean=false; const aVisible: boolean=true; const aLeft: integer = -1; const aTop: integer = -1; const aWidth: integer = -1; const aHeight: integer = -1): TContainer"_s)
      .Method<onMainThread<&addScrollBox>>(u"addScrollBox(aName: string=''): TContainer"_s)
      .Method<onMainThread<&addTrackBar>>(u"addTrackBar(aName: String = ''; aPos: Integer = 50; aMin: Integer = 0; aMax: Integer = 100): TTrackBar"_s)
      .Method<onMainThread<&addImage>>(u"addImage(aName: String=''): TImage"_s)
      .Method<onMainThread<&addPaintBox>>(u"addPaintBox(aName: String=''; const aVisible: boolean=true; const aLeft: integer = -1; const aTop: integer = -1; const aWidth: integer = -1; const aHeight: integer = -1): TPaintBox"_s)
      .Method<onMainThread<&addWebBrowser>>(u"addWebBrowser(aName: String=''; aContent: String=''; aFullFunctionality: Boolean=false; aMinWidth: Integer=0; aMinHeight: Integer=0): TWebBrowser"_s)
      .Method<onMainThread<&addCustomExPanel>>(u"addCustomExPanel(aData: TCustomExDataItem; aName: string=''): TContainer"_s)
      .Method<onMainThread<&addCardsExPanel>>(u"addCardsExPanel(aData: TCardsExDataItem; aName: string=''; aViewMode: Byte=0): TContainer"_s)
      .Method<onMainThread<&addBoardExPanel>>(u"addBoardExPanel(aData: TBoardExDataItem; aName: string=''; aBorder: integer=0; aRotation: integer = 0): TContainer"_s)
      .Method<onMainThread<&addDiceExPanel>>(u"addDiceExPanel(aData: TDiceExDataItem; aName: string=''): TContainer"_s)
      // The children.
      .Method<onMainThread<&clearMethod>>(u"Clear()"_s)
      .Method<onMainThread<&deleteMethod>>(u"Delete(child: TCustomControl)"_s)
      .Method<onMainThread<&indexOfMethod>>(u"indexOf(o: TCustomControl): integer"_s)
      .Method<onMainThread<&childrensMethod>>(u"childrens(aIndex: integer): TCustomControl"_s)
      // The published properties.
      .Property(u"Count"_s, u"Integer"_s, onMainThread<&readCount>, nullptr)
      .Property(u"FlexDirection"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TFlexDirection, &C::FlexDirection>>,
                onMainThread<&writeEnumProperty<C, TFlexDirection, &C::SetFlexDirection, TFlexDirection::RowReverse>>)
      .Property(u"FlexWrap"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TWrap, &C::FlexWrap>>,
                onMainThread<&writeEnumProperty<C, TWrap, &C::SetFlexWrap, TWrap::WrapReverse>>)
      .Property(u"JustifyContent"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TJustify, &C::JustifyContent>>,
                onMainThread<&writeEnumProperty<C, TJustify, &C::SetJustifyContent, TJustify::SpaceEvenly>>)
      .Property(u"AlignItems"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TAlign, &C::AlignItems>>,
                onMainThread<&writeEnumProperty<C, TAlign, &C::SetAlignItems, TAlign::SpaceAround>>)
      .Property(u"AlignContent"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TAlign, &C::AlignContent>>,
                onMainThread<&writeEnumProperty<C, TAlign, &C::SetAlignContent, TAlign::SpaceAround>>)
      .Property(u"PaddingLeft"_s, u"Single"_s, onMainThread<&readPadding<TEdge::Left>>, onMainThread<&writePadding<TEdge::Left>>)
      .Property(u"PaddingRight"_s, u"Single"_s, onMainThread<&readPadding<TEdge::Right>>, onMainThread<&writePadding<TEdge::Right>>)
      .Property(u"PaddingTop"_s, u"Single"_s, onMainThread<&readPadding<TEdge::Top>>, onMainThread<&writePadding<TEdge::Top>>)
      .Property(u"PaddingBottom"_s, u"Single"_s, onMainThread<&readPadding<TEdge::Bottom>>, onMainThread<&writePadding<TEdge::Bottom>>)
      .Property(u"PaddingStart"_s, u"Single"_s, onMainThread<&readPadding<TEdge::Start>>, onMainThread<&writePadding<TEdge::Start>>)
      .Property(u"PaddingStop"_s, u"Single"_s, onMainThread<&readPadding<TEdge::Stop>>, onMainThread<&writePadding<TEdge::Stop>>)
      .Build());
  // clang-format on
  return filed.Info;
}

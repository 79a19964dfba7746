// The texts a screen reader reads of a window on arrival: see ArrivalText.h.
#include "cross_controls/forms/ArrivalText.h"

#include "cross_controls/forms/Container.h"
#include "cross_controls/leaves/Label.h"
#include "platform/NativeLabel.h"

namespace {

// Walks the container tree depth first, in child order, gathering label captions into one list
// that is then joined with blanks. A hidden child is skipped before the recursion, so nothing
// below it is read; the root's own visibility is not tested.
void collect(const TContainer& aContainer, QStringList& aTexts)
{
  for (int i = 0; i < aContainer.Count(); ++i) {
    const TCustomControl* child = aContainer.Children(i);
    if (!child || !child->Visible())
      continue;
    if (const auto* label = dynamic_cast<const TLabel*>(child)) {
      const QString caption = label->Caption().trimmed();
      if (!caption.isEmpty() && !label->NativeLabel().focusControl() && !label->GetFocusable())
        aTexts << caption;
    } else if (const auto* container = dynamic_cast<const TContainer*>(child)) {
      collect(*container, aTexts);
    }
  }
}

} // namespace

QString ArrivalText(const TContainer& aRoot)
{
  QStringList texts;
  collect(aRoot, texts);
  return texts.join(u' ');
}

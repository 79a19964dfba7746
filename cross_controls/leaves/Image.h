// TImage, a picture in a screen: the native image control shows the picture that program code
// puts into it (SetPicture; scripts have no picture property), and Caption is a stored text,
// set at creation from the screen's language for the control's name.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/leaves/PictureControl.h"

class TBitMapImage;

class TImage : public TPictureControl {
public:
  TImage(TObject* aOwner, const QString& aName);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addImage).
  static void RegisterControlClass();

  const QString& Caption() const { return fCaption; }
  virtual void SetCaption(const QString& aValue);
  // The native control shows a copy of the picture (nullptr: none); the caller may let the
  // picture go at once.
  void SetPicture(const TBitMapImage* aPicture);

private:
  static TImage* createForScript(TObject* aOwner, const QString& aName);

  QString fCaption;
};

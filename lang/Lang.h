// TLang, a screen's language object: no texts of its own; every request goes to the global
// language object together with the screen, so the screen's constants and overrides count.
#pragma once

#include "lang/CustomLang.h"

class TLang : public TCustomLang {
public:
  TLang(TCustomLang* aGlobalLang, ILangScreen* aInterf) : TCustomLang(aGlobalLang), fInterf(aInterf) {}

  // Made without a global object (a script's TLang.Create): no list, no texts, no files; every
  // text request answers with its key.
  bool isDetached() const noexcept { return globalLang() == this; }

protected:
  ILangScreen* langScreen() const override { return fInterf; }

private:
  ILangScreen* fInterf;
};

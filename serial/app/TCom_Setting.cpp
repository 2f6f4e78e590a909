#include "serial/app/TCom_Setting.h"

#include "serial/app/TMainForm.h"

TCom_Setting::TCom_Setting(TMainForm& form) : QDialog(&form), form_(form) {}

TCom_Setting::~TCom_Setting() = default;

void TCom_Setting::OKClick() {}
void TCom_Setting::CancelClick() { reject(); }
void TCom_Setting::ListEditClick() {}
void TCom_Setting::FillPortList() {}

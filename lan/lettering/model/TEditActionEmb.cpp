// Edit actions of the layout: what a change needs to be undone and redone.

#include "lan/lettering/model/TEditActionEmb.h"

TEditActionEmb::TEditActionEmb(const TEmbLines*, const LayoutLines&) {}
TEditActionEmb::~TEditActionEmb() = default;
void TEditActionEmb::SetMove(std::int32_t, std::int32_t) {}
void TEditActionEmb::SetBend(const TEmbLines&, LayoutPoint) {}
void TEditActionEmb::SetRotate(LayoutPoint, LayoutPoint) {}
void TEditActionEmb::SetDrawParameter(const TEmbLines&, const FontCharacterSpec&, LayoutPoint, std::int32_t) {}
void TEditActionEmb::SetAdd(const TEmbLines&, const std::string&, LayoutPoint, SourceKind, std::int32_t, int,
                            std::int32_t) {}
void TEditActionEmb::SetAddFont(const TEmbLines&, const std::string&, LayoutPoint, SourceKind,
                                const FontCharacterSpec&) {}
void TEditActionEmb::SetRemove(const TEmbLines&) {}
void TEditActionEmb::SetFontFile(const TEmbLines&, const std::string&) {}
void TEditActionEmb::SetColor(const TEmbLines&, ColorRef) {}
void TEditActionEmb::SetDirection(int) {}
void TEditActionEmb::SetArchStyle(int) {}
void TEditActionEmb::SetPitch(const TEmbLines&, std::int32_t) {}
void TEditActionEmb::SetAttachBaseLine(const TBaseLine&, const BaseLines&) {}
void TEditActionEmb::SetDetachBaseLine(const TBaseLine&, const BaseLines&) {}
void TEditActionEmb::SetRemoveBaseLine(const TBaseLine&, const BaseLines&) {}
TEmbLines* TEditActionEmb::Undo(const PluginBinder&, LayoutLines&, BaseLines&) { return nullptr; }
TEmbLines* TEditActionEmb::Redo(const PluginBinder&, LayoutLines&, BaseLines&) { return nullptr; }
TEmbLines* TEditActionEmb::FindLine(LayoutLines&) const { return nullptr; }
int TEditActionEmb::RecordBaseLinePosition(const TBaseLine&, const BaseLines&) { return 0; }
std::shared_ptr<TBaseLine> TEditActionEmb::FindBaseLine(const BaseLines&) const { return nullptr; }
std::unique_ptr<TBaseLine> TEditActionEmb::CopyBaseLine(const TBaseLine&) { return nullptr; }
TEmbLines* TEditActionEmb::TakeObject(LayoutLines&) { return nullptr; }
TEmbLines* TEditActionEmb::PutObject(const PluginBinder&, LayoutLines&) { return nullptr; }
void TEditActionEmb::RestoreBaseLine(BaseLines&) {}
void TEditActionEmb::TakeBaseLine(BaseLines&) {}

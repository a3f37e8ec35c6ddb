// The character stream object ("KestoObject.CharStream", dispatch interface ICharStream):
// a stream of text.
#pragma once

#include <kestoobject/Guids.h>
#include <kestoobject/ServerStream.h>

#include <automation/DispatchTable.h>

#include <string_view>

namespace kesto::object {

// Adds no members to IDispatch; only the interface id kIidCharStream sets it apart.
struct ICharStream : IDispatch {
  static constexpr IID iid = kIidCharStream;
};

class CCharStream final : public automation::DispatchObject<CCharStream, ICharStream>, public ServerStream {
 public:
  static constexpr std::string_view kProgId = "KestoObject.CharStream";
  static const automation::DispatchTable<CCharStream>& dispatchTable();

  // Returns this object's own IDispatch base without calling AddRef.
  IDispatch* dispatch() override { return this; }

 protected:
  void* queryExtra(REFIID riid) override;

 private:
  friend class automation::ComObject<CCharStream, ICharStream>;
  // Private, so only the friend ComObject can create it; it passes false, the owner and ref on to
  // ServerStream.
  CCharStream(Factory* owner, long ref) : ServerStream(false, owner, ref) {}
  ~CCharStream() override = default;
};

}  // namespace kesto::object

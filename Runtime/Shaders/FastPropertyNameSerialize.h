#pragma once
// Property names reach files as their text ("FastPropertyName" with one child "name"), never as
// the run-time integer; reading converts the text again.
#include <string>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <>
struct SerializeTraits<FastPropertyName>
{
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    static void Transfer(FastPropertyName& data, TransferFunction& transfer)
    {
        std::string name;
        if constexpr (TransferFunction::IsWriting())
            name = data.GetName();
        transfer.Transfer(name, "name");
        if constexpr (TransferFunction::IsReading())
            data.Init(name.c_str());
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 4;
};

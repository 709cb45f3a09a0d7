#pragma once

// The names users read beside Modbus numbers, in the window's language.

#include <cstdint>
#include <string_view>

namespace frames::modbus {

// "读保持寄存器"; empty for a function without a public meaning.
std::u16string_view FunctionName(std::uint8_t function);
// "非法数据地址"; empty for a code that Modbus does not name.
std::u16string_view ExceptionName(std::uint8_t code);
// Diagnostics (08): "返回询问数据"; empty for a reserved sub-function.
std::u16string_view DiagnosticName(std::uint16_t subFunction);
// Device identification: the basic and regular objects, "厂商名称".
std::u16string_view DeviceObjectName(std::uint8_t object);
// Read device ID codes: "基本", "常规", "扩展", "单个对象".
std::u16string_view DeviceReadCodeName(std::uint8_t code);

}  // namespace frames::modbus

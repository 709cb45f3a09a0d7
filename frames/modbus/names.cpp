/*
 * Turns Modbus numbers into Chinese labels by fixed switches, one for each kind of number, with no
 * state shared between them. The views returned point at string literals, so they stay valid for
 * the whole run and need no owner. A number outside a switch gives an empty view rather than an
 * error, so a caller has to test for that before showing a label.
 */
#include "frames/modbus/names.h"

namespace frames::modbus {

// The number is matched whole, so the function byte of an exception response finds nothing: 0x83
// falls to the default, and only with the 0x80 bit cleared does it give the label of 0x03.
std::u16string_view FunctionName(std::uint8_t function) {
  switch (function) {
    case 0x01:
      return u"读线圈";
    case 0x02:
      return u"读离散输入";
    case 0x03:
      return u"读保持寄存器";
    case 0x04:
      return u"读输入寄存器";
    case 0x05:
      return u"写单个线圈";
    case 0x06:
      return u"写单个寄存器";
    case 0x07:
      return u"读异常状态";
    case 0x08:
      return u"诊断";
    case 0x0B:
      return u"获取通信事件计数";
    case 0x0C:
      return u"获取通信事件记录";
    case 0x0F:
      return u"写多个线圈";
    case 0x10:
      return u"写多个寄存器";
    case 0x11:
      return u"报告从站 ID";
    case 0x14:
      return u"读文件记录";
    case 0x15:
      return u"写文件记录";
    case 0x16:
      return u"屏蔽写寄存器";
    case 0x17:
      return u"读写多个寄存器";
    case 0x18:
      return u"读 FIFO 队列";
    case 0x2B:
      return u"封装接口传输";
    default:
      return {};
  }
}

std::u16string_view ExceptionName(std::uint8_t code) {
  switch (code) {
    case 0x01:
      return u"非法功能";
    case 0x02:
      return u"非法数据地址";
    case 0x03:
      return u"非法数据值";
    case 0x04:
      return u"从站设备故障";
    case 0x05:
      return u"确认";
    case 0x06:
      return u"从站设备忙";
    case 0x08:
      return u"存储奇偶性差错";
    case 0x0A:
      return u"网关路径不可用";
    case 0x0B:
      return u"网关目标设备响应失败";
    default:
      return {};
  }
}

// All 16 bits take part, so the two bytes must be joined high byte first: 00 01 is 0x0001 and has
// a label, while 0x0100 has none.
std::u16string_view DiagnosticName(std::uint16_t subFunction) {
  switch (subFunction) {
    case 0x00:
      return u"返回询问数据";
    case 0x01:
      return u"重启通信选项";
    case 0x02:
      return u"返回诊断寄存器";
    case 0x03:
      return u"更改 ASCII 输入分隔符";
    case 0x04:
      return u"强制只听模式";
    case 0x0A:
      return u"清除计数器和诊断寄存器";
    case 0x0B:
      return u"返回总线报文计数";
    case 0x0C:
      return u"返回总线通信错误计数";
    case 0x0D:
      return u"返回总线异常错误计数";
    case 0x0E:
      return u"返回从站报文计数";
    case 0x0F:
      return u"返回从站无响应计数";
    case 0x10:
      return u"返回从站 NAK 计数";
    case 0x11:
      return u"返回从站忙计数";
    case 0x12:
      return u"返回总线字符溢出计数";
    case 0x13:
      return u"返回 IOP 溢出计数";
    case 0x14:
      return u"清除溢出计数器和标志";
    case 0x15:
      return u"获取/清除 Modbus Plus 统计";
    default:
      return {};
  }
}

// Object 0 is a real one here, so zero cannot stand for a missing object.
std::u16string_view DeviceObjectName(std::uint8_t object) {
  switch (object) {
    case 0x00:
      return u"厂商名称";
    case 0x01:
      return u"产品代码";
    case 0x02:
      return u"主次版本号";
    case 0x03:
      return u"厂商网址";
    case 0x04:
      return u"产品名称";
    case 0x05:
      return u"型号名称";
    case 0x06:
      return u"用户应用名称";
    default:
      return {};
  }
}

std::u16string_view DeviceReadCodeName(std::uint8_t code) {
  switch (code) {
    case 0x01:
      return u"基本";
    case 0x02:
      return u"常规";
    case 0x03:
      return u"扩展";
    case 0x04:
      return u"单个对象";
    default:
      return {};
  }
}

}  // namespace frames::modbus

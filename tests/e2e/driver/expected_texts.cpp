#include "expected_texts.h"

#include "portproxy_table.h"

const char* const kMainCaption = "Vesk节点-云服务器代理-端口映射器-端口转发器-内部版-1.0.0";
const char* const kNoticeTitle = "注意";
const char* const kNoticeText =
    "本软件只能搭配云服务器代理且在云服务器里面打开使用，在自己的节点电脑里直接打开使用是没有用的。";
const char* const kMapTitle = "添加映射";
const char* const kMapDoneText = "一键添加映射已完成。";
const char* const kDeleteTitle = "删除映射";
const char* const kDeleteDoneText = "一键删除映射已完成。";
const char* const kUnsafeAddressText =
    "节点IP中含有不允许的字符（& | < > ^ \" % ! 或控制字符），未添加映射。";
const char* const kMalformedAddressText =
    "节点IP格式不正确，未添加映射。请填写节点的 IPv4 地址（例如 192.168.30.10）或域名。";
const char* const kDeleteWithoutRightsText =
    "一键删除映射未成功：本程序没有管理员权限，映射没有被删除。请以管理员身份运行本程序。";
const char* const kIpHelperStoppedText =
    "一键添加映射已完成，但 IP Helper 服务（iphlpsvc）没有运行，映射不会生效。"
    "请在“服务”中启动 IP Helper，并把启动类型设为“自动”。";
const char* const kFirewallNotAddedText =
    "一键添加映射已完成，但 Windows 防火墙规则没有添加成功。如果端口检测不通，请在 Windows 防火墙中放行 TCP "
    "31400-31409。";
const char* const kPresetAddress = "192.168.30.10";
const char* const kOtherRuleHolder = "另一条端口映射规则";
const char* const kUnknownProgramHolder = "未知程序";
const char* const kFirewallRuleName = "VeskPortMapper";
const char* const kFirewallDeleteArguments = "advfirewall firewall delete rule name=VeskPortMapper";
const char* const kFirewallAddArguments =
    "advfirewall firewall add rule name=VeskPortMapper dir=in action=allow protocol=TCP "
    "localport=31400-31409";

std::string addFailedText(int failed) {
    return "一键添加映射未全部成功：10 条映射中有 " + std::to_string(failed) +
           " 条添加失败。请以管理员身份运行本程序，并检查节点IP是否正确。";
}

std::string deleteLeftText(int left) {
    return "一键删除映射未全部成功：10 条映射中有 " + std::to_string(left) +
           " 条没有删除。请以管理员身份运行本程序。";
}

std::string heldPortsText(const std::vector<HeldPortName>& held) {
    std::string list;
    for (const HeldPortName& port : held) {
        list += (list.empty() ? "" : "、") + std::to_string(port.port) + "（" + port.holder + "）";
    }
    return "一键添加映射已完成，但以下端口已被其他程序占用，这些端口的映射不会生效：" + list +
           "。请关闭占用端口的程序或删除那些规则，再点一次“端口一键映射”。";
}

std::string deleteArguments(int portIndex) {
    return "interface portproxy del v4tov4 listenport=" + rulePort(portIndex);
}

std::string addArguments(int portIndex, const std::string& address) {
    const std::string port = rulePort(portIndex);
    return "interface portproxy add v4tov4 listenport=" + port + " connectaddress=" + address +
           " connectport=" + port;
}

#include "engine/job_texts.h"

const char* const kMapJobTitle = "添加映射";
const char* const kMapJobDoneText = "一键添加映射已完成。";
const char* const kDeleteJobTitle = "删除映射";
const char* const kDeleteJobDoneText = "一键删除映射已完成。";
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
    "一键添加映射已完成，但 Windows 防火墙规则没有添加成功。"
    "如果端口检测不通，请在 Windows 防火墙中放行 TCP 31400-31409。";
const char* const kOtherRuleHolder = "另一条端口映射规则";
const char* const kUnknownProgramHolder = "未知程序";

std::string addFailureText(int failedCount) {
    return "一键添加映射未全部成功：10 条映射中有 " + std::to_string(failedCount) +
           " 条添加失败。请以管理员身份运行本程序，并检查节点IP是否正确。";
}

std::string deleteFailureText(int leftCount) {
    return "一键删除映射未全部成功：10 条映射中有 " + std::to_string(leftCount) +
           " 条没有删除。请以管理员身份运行本程序。";
}

std::string heldPortsText(const std::vector<HeldPort>& held) {
    std::string list;
    for (const HeldPort& port : held) {
        if (!list.empty()) {
            list += "、";
        }
        list += std::to_string(port.port) + "（" + port.holder + "）";
    }
    return "一键添加映射已完成，但以下端口已被其他程序占用，这些端口的映射不会生效：" + list +
           "。请关闭占用端口的程序或删除那些规则，再点一次“端口一键映射”。";
}

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TipsMessage</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>UpdateRun</name>
    <message>
        <source>update failed! 
 reason: the previous update could not be undone!</source>
        <translation>更新失败！
 原因：上一次更新未能撤销！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: '%1' did not end!</source>
        <translation>更新失败！
 原因：“%1”未能结束！</translation>
    </message>
    <message>
        <source>update failed! reason: the arguments of updter.exe is wrong!</source>
        <translation>更新失败！原因：updter.exe 的参数错误！</translation>
    </message>
    <message>
        <source>update failed! reason: updater folder is not exist!</source>
        <translation>更新失败！原因：更新文件夹不存在！</translation>
    </message>
    <message>
        <source>update failed! reason: updater package is empty!</source>
        <translation>更新失败！原因：更新包为空！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: rename '%1' failed!</source>
        <translation>更新失败！
 原因：重命名“%1”失败！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: copy '%1' failed!</source>
        <translation>更新失败！
 原因：复制“%1”失败！</translation>
    </message>
    <message>
        <source>deleteNotNeededFiles failed! 
 reason: description file not exist or open failed!</source>
        <translation>删除多余文件失败！
 原因：描述文件不存在或无法打开！</translation>
    </message>
    <message>
        <source>deleteNotNeededFiles failed! 
 reason: delete file %1 failed!</source>
        <translation>删除多余文件失败！
 原因：删除文件 %1 失败！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the update journal cannot be written!</source>
        <translation>更新失败！
 原因：无法写入更新日志！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the update key of the installation is missing or unusable!</source>
        <translation>更新失败！
 原因：安装目录的更新密钥缺失或不可用！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package signature is missing!</source>
        <translation>更新失败！
 原因：更新包缺少签名！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package manifest is missing!</source>
        <translation>更新失败！
 原因：更新包缺少清单！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package signature is wrong!</source>
        <translation>更新失败！
 原因：更新包签名错误！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package manifest is malformed!</source>
        <translation>更新失败！
 原因：更新包清单格式错误！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: '%1' is not listed in the package!</source>
        <translation>更新失败！
 原因：“%1”不在更新包清单中！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: '%1' is missing from the package!</source>
        <translation>更新失败！
 原因：更新包中缺少“%1”！</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the digest of '%1' is wrong!</source>
        <translation>更新失败！
 原因：“%1”的摘要不正确！</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DownloadFiles</name>
    <message>
        <source>save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>download failed!</source>
        <translation>下载失败！</translation>
    </message>
</context>
<context>
    <name>CrashTip</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
</TS>

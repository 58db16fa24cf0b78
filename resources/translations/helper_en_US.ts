<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DownloadFiles</name>
    <message>
        <source>save file</source>
        <translation>save file</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>download failed!</source>
        <translation>download failed!</translation>
    </message>
</context>
<context>
    <name>CrashTip</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QuesBankPushRecordWidget</name>
    <message>
        <source>push</source>
        <translation>push</translation>
    </message>
    <message>
        <source>record</source>
        <translation>record</translation>
    </message>
</context>
</TS>

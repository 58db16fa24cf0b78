<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TipsMessage</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
</context>
<context>
    <name>UpdateRun</name>
    <message>
        <source>update failed! 
 reason: the previous update could not be undone!</source>
        <translation>update failed! 
 reason: the previous update could not be undone!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: '%1' did not end!</source>
        <translation>update failed! 
 reason: '%1' did not end!</translation>
    </message>
    <message>
        <source>update failed! reason: the arguments of updter.exe is wrong!</source>
        <translation>update failed! reason: the arguments of updter.exe is wrong!</translation>
    </message>
    <message>
        <source>update failed! reason: updater folder is not exist!</source>
        <translation>update failed! reason: updater folder is not exist!</translation>
    </message>
    <message>
        <source>update failed! reason: updater package is empty!</source>
        <translation>update failed! reason: updater package is empty!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: rename '%1' failed!</source>
        <translation>update failed! 
 reason: rename '%1' failed!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: copy '%1' failed!</source>
        <translation>update failed! 
 reason: copy '%1' failed!</translation>
    </message>
    <message>
        <source>deleteNotNeededFiles failed! 
 reason: description file not exist or open failed!</source>
        <translation>deleteNotNeededFiles failed! 
 reason: description file not exist or open failed!</translation>
    </message>
    <message>
        <source>deleteNotNeededFiles failed! 
 reason: delete file %1 failed!</source>
        <translation>deleteNotNeededFiles failed! 
 reason: delete file %1 failed!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the update journal cannot be written!</source>
        <translation>update failed! 
 reason: the update journal cannot be written!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the update key of the installation is missing or unusable!</source>
        <translation>update failed! 
 reason: the update key of the installation is missing or unusable!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package signature is missing!</source>
        <translation>update failed! 
 reason: the package signature is missing!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package manifest is missing!</source>
        <translation>update failed! 
 reason: the package manifest is missing!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package signature is wrong!</source>
        <translation>update failed! 
 reason: the package signature is wrong!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the package manifest is malformed!</source>
        <translation>update failed! 
 reason: the package manifest is malformed!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: '%1' is not listed in the package!</source>
        <translation>update failed! 
 reason: '%1' is not listed in the package!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: '%1' is missing from the package!</source>
        <translation>update failed! 
 reason: '%1' is missing from the package!</translation>
    </message>
    <message>
        <source>update failed! 
 reason: the digest of '%1' is wrong!</source>
        <translation>update failed! 
 reason: the digest of '%1' is wrong!</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QDefApplication</name>
    <message>
        <source>warning</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>can't found the file tavora.ini or the contents of tavora.ini is wrong.</source>
        <translation>can't found the file tavora.ini or the contents of tavora.ini is wrong.</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>the app has been started,please close and retry</source>
        <translation>the app has been started,please close and retry</translation>
    </message>
    <message>
        <source>you are a student, and please use the student client!</source>
        <translation>you are a student, and please use the student client!</translation>
    </message>
    <message>
        <source>you are a teacher, and please use the teacher client!</source>
        <translation>you are a teacher, and please use the teacher client!</translation>
    </message>
    <message>
        <source>error,please restart the application.</source>
        <translation>error,please restart the application.</translation>
    </message>
</context>
<context>
    <name>DealTaskBarHiddenWidget</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>You have turned on the system taskbar auto-hide feature, which may interfere playback recording. Click&quot;auto-hide off&quot;,we will turn off the auto-hide.</source>
        <translation>You have turned on the system taskbar auto-hide feature, which may interfere playback recording. Click&quot;auto-hide off&quot;,we will turn off the auto-hide.</translation>
    </message>
    <message>
        <source>Auto-hide off</source>
        <translation>Auto-hide off</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>WindowOperation</name>
    <message>
        <source>setting</source>
        <translation>Setting</translation>
    </message>
</context>
<context>
    <name>ApplicatinMediator</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Are you sure class over?</source>
        <translation>Are you sure class over?</translation>
    </message>
    <message>
        <source>leave quit</source>
        <translation>leave quit</translation>
    </message>
    <message>
        <source>temp quit</source>
        <translation>temp quit</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>tips</translation>
    </message>
    <message>
        <source>%1 action not finish, please finish it first</source>
        <translation>%1 action not finish, please finish it first</translation>
    </message>
    <message>
        <source>Are you sure to leave room?</source>
        <translation>Are you sure to leave room?</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>confirm</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
</context>
<context>
    <name>ApplicationProxy</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>your account is logged in another location,and you have been forced to login out.If it is not your own operation,your password may have been compromised.we recommend that you change your password in a timely manner.</source>
        <translation>your account is logged in another location,and you have been forced to login out.If it is not your own operation,your password may have been compromised.we recommend that you change your password in a timely manner.</translation>
    </message>
    <message>
        <source>The network is unstable, reconnecting...</source>
        <translation>The network is unstable, reconnecting...</translation>
    </message>
    <message>
        <source>leave room</source>
        <translation>leave room</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
</context>
<context>
    <name>MessageInput</name>
    <message>
        <source>chat forbid</source>
        <translation>You are forbidden to chat</translation>
    </message>
    <message>
        <source>room chat forbid</source>
        <translation>Chat is closed for everyone</translation>
    </message>
    <message>
        <source>your send is too fast！please get a rest...</source>
        <translation>You send too fast! Please take a rest...</translation>
    </message>
</context>
<context>
    <name>MessageRender</name>
    <message>
        <source>me</source>
        <translation>me</translation>
    </message>
    <message>
        <source>shielded</source>
        <translation>shielded</translation>
    </message>
</context>
<context>
    <name>PromptMessageRender</name>
    <message>
        <source>all chat closed</source>
        <translation>Chat is closed for everyone</translation>
    </message>
    <message>
        <source>all chat open</source>
        <translation>Chat is open again</translation>
    </message>
    <message>
        <source>has be forbid</source>
        <translation> is forbidden to chat</translation>
    </message>
    <message>
        <source>has be not forbid</source>
        <translation> may chat again</translation>
    </message>
</context>
<context>
    <name>ChatMediator</name>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Students(0)</source>
        <translation>Students(0)</translation>
    </message>
    <message>
        <source>Students(%1)</source>
        <translation>Students(%1)</translation>
    </message>
    <message>
        <source>raise hand</source>
        <translation>Raised hands</translation>
    </message>
</context>
<context>
    <name>LianmaiViewList</name>
    <message>
        <source>stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>down</source>
        <translation>Down</translation>
    </message>
</context>
<context>
    <name>ChatToolbar</name>
    <message>
        <source>clearAll</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>onlyteacher</source>
        <translation>Only the teacher</translation>
    </message>
    <message>
        <source>seeall</source>
        <translation>See everyone</translation>
    </message>
    <message>
        <source>closechat</source>
        <translation>Close chat for all</translation>
    </message>
    <message>
        <source>openchat</source>
        <translation>Open chat for all</translation>
    </message>
    <message>
        <source>quick survey</source>
        <translation>Quick survey</translation>
    </message>
    <message>
        <source>praise list</source>
        <translation>Praise list</translation>
    </message>
    <message>
        <source>group pk</source>
        <translation>Group competition</translation>
    </message>
</context>
<context>
    <name>CNotificationPub</name>
    <message>
        <source>notification</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>notification context</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>jump Url</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>max counts is 40</source>
        <translation>At most 40 characters</translation>
    </message>
    <message>
        <source>can empty</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>Publish</translation>
    </message>
</context>
<context>
    <name>CNotificationBoard</name>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>are you sure to delete the notification</source>
        <translation>Delete this notice?</translation>
    </message>
</context>
<context>
    <name>UserList</name>
    <message>
        <source>pre_page</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>next_page</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>UserListItem</name>
    <message>
        <source>oper</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>UserOperation</name>
    <message>
        <source>forbid</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>cancel forbid</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>award</source>
        <translation>Award</translation>
    </message>
    <message>
        <source>get up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>get down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>grant</source>
        <translation>Grant</translation>
    </message>
    <message>
        <source>cancal grant</source>
        <translation>Revoke</translation>
    </message>
</context>
<context>
    <name>UserOperation_Six</name>
    <message>
        <source>jinyan</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>cancel forbid</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>jianyan2fenzhong</source>
        <translation>Mute 2 min</translation>
    </message>
    <message>
        <source>jinyan5fenzhong</source>
        <translation>Mute 5 min</translation>
    </message>
</context>
<context>
    <name>UserOperation_Open</name>
    <message>
        <source>Banned two minute</source>
        <translation>Mute 2 minutes</translation>
    </message>
    <message>
        <source>Banned ten minute</source>
        <translation>Mute 10 minutes</translation>
    </message>
    <message>
        <source>Banned forever</source>
        <translation>Mute for good</translation>
    </message>
    <message>
        <source>cancel forbid</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>award in open</source>
        <translation>Award</translation>
    </message>
    <message>
        <source>shield to speak</source>
        <translation>Shield</translation>
    </message>
    <message>
        <source>cancel shield speak</source>
        <translation>Unshield</translation>
    </message>
</context>
<context>
    <name>ScreenShootCutBtnWidget</name>
    <message>
        <source>shoot screen</source>
        <translation>shoot screen</translation>
    </message>
</context>
<context>
    <name>ScreenShootResult</name>
    <message>
        <source>sucess</source>
        <translation>sucess</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>failed</translation>
    </message>
</context>
<context>
    <name>LoginMediator</name>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>only support agora partner!</source>
        <translation>Only the supported video partner can be used!</translation>
    </message>
    <message>
        <source>join room failed!
code:%1
message:%2</source>
        <translation>Joining the room failed!
code: %1
message: %2</translation>
    </message>
    <message>
        <source>join room failed!
unknown class type:%1</source>
        <translation>Joining the room failed!
unknown class type: %1</translation>
    </message>
    <message>
        <source>the current client dose not support open class type, and please open with other client.</source>
        <translation>This client does not support open classes; please use another client.</translation>
    </message>
    <message>
        <source>the assistant can not join room.</source>
        <translation>An assistant cannot join this room.</translation>
    </message>
    <message>
        <source>don't support green screen mode</source>
        <translation>The green-screen mode is not supported</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>join temporary room error:</source>
        <translation>The temporary classroom could not be opened: </translation>
    </message>
    <message>
        <source>network layer errors!</source>
        <translation>network layer errors!</translation>
    </message>
    <message>
        <source>network proxy errors!</source>
        <translation>network proxy errors!</translation>
    </message>
    <message>
        <source>network content errors!</source>
        <translation>network content errors!</translation>
    </message>
    <message>
        <source>network protocol errors!</source>
        <translation>network protocol errors!</translation>
    </message>
    <message>
        <source>network server side errors!</source>
        <translation>network server side errors!</translation>
    </message>
    <message>
        <source>unknown network errors!</source>
        <translation>unknown network errors!</translation>
    </message>
    <message>
        <source>network anomaly, please check your network!</source>
        <translation>network anomaly, please check your network!</translation>
    </message>
    <message>
        <source>
error:%1, status:%2</source>
        <translation>
error:%1, status:%2</translation>
    </message>
    <message>
        <source>Account is at risk, please try again after 1 hour!</source>
        <translation>Account is at risk, please try again after 1 hour!</translation>
    </message>
    <message>
        <source>%1 seconds left to send text messages again</source>
        <translation>%1 seconds left to send text messages again</translation>
    </message>
    <message>
        <source>There are too many password errors.Please contact customer service or try again tomorrow!</source>
        <translation>There are too many password errors.Please contact customer service or try again tomorrow!</translation>
    </message>
    <message>
        <source>only support caster login!</source>
        <translation>only support caster login!</translation>
    </message>
    <message>
        <source>Account can not be empty!</source>
        <translation>Account can not be empty!</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Are you sure to sign out?</source>
        <translation>Are you sure to sign out?</translation>
    </message>
</context>
<context>
    <name>LoginProxy</name>
    <message>
        <source>user id can't be empty!</source>
        <translation>user id can't be empty!</translation>
    </message>
    <message>
        <source>%1 http error, qt code:%2, http code:%3, resopnse:%4</source>
        <translation>%1 http error, qt code:%2, http code:%3, resopnse:%4</translation>
    </message>
    <message>
        <source>please wait a moment,and data sync...</source>
        <translation>please wait a moment,and data sync...</translation>
    </message>
</context>
<context>
    <name>KXBaseLoginDialog</name>
    <message>
        <source>login</source>
        <translation>login</translation>
    </message>
</context>
<context>
    <name>KXPasswordLoginDialog</name>
    <message>
        <source>please input account</source>
        <translation>please input account</translation>
    </message>
    <message>
        <source>please input password</source>
        <translation>please input password</translation>
    </message>
    <message>
        <source>auto login</source>
        <translation>auto login</translation>
    </message>
    <message>
        <source>forget password?</source>
        <translation>forget password?</translation>
    </message>
    <message>
        <source>login by verification</source>
        <translation>login by verification</translation>
    </message>
    <message>
        <source>phone number or password can't be empty!</source>
        <translation>phone number or password can't be empty!</translation>
    </message>
</context>
<context>
    <name>KXVerificationCodeLoginDialog</name>
    <message>
        <source>please input phone number</source>
        <translation>please input phone number</translation>
    </message>
    <message>
        <source>please input verification code</source>
        <translation>please input verification code</translation>
    </message>
    <message>
        <source>send code</source>
        <translation>send code</translation>
    </message>
    <message>
        <source>resend</source>
        <translation>resend</translation>
    </message>
    <message>
        <source>login by password</source>
        <translation>login by password</translation>
    </message>
    <message>
        <source>phone number or verification code can't be empty!</source>
        <translation>phone number or verification code can't be empty!</translation>
    </message>
</context>
<context>
    <name>CPptRefreshTipDlg</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>By click&quot;refresh&quot;, we will reload the PPT. If the courseware is displayed properly, it&apos;s no need to refresh.</source>
        <translation>Clicking &quot;Refresh&quot; reloads the courseware. If the courseware is displayed properly, there is no need to refresh.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CInterPptTimeSetDlg</name>
    <message>
        <source>time setting</source>
        <translation>Time setting</translation>
    </message>
    <message>
        <source>time:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>min</translation>
    </message>
    <message>
        <source>second</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>no counting down if you don&apos;t set time</source>
        <translation>No countdown if you do not set a time</translation>
    </message>
    <message>
        <source>sure</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CInterPptPublishingDlg</name>
    <message>
        <source>publishing</source>
        <translation>Publishing</translation>
    </message>
</context>
<context>
    <name>CPptSelectView</name>
    <message>
        <source>open cloud disk</source>
        <translation>cloud disk</translation>
    </message>
</context>
<context>
    <name>InteractiveWidget</name>
    <message>
        <source>timer</source>
        <translation>timer</translation>
    </message>
    <message>
        <source>vote</source>
        <translation>vote</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>race</translation>
    </message>
    <message>
        <source>reward</source>
        <translation>reward</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>notice</translation>
    </message>
    <message>
        <source>phonetic</source>
        <translation>voice</translation>
    </message>
    <message>
        <source>reading question</source>
        <translation>read</translation>
    </message>
    <message>
        <source>Lucky</source>
        <translation>lucky</translation>
    </message>
    <message>
        <source>lianmai</source>
        <translation>link up</translation>
    </message>
    <message>
        <source>end lianmai</source>
        <translation>end link</translation>
    </message>
</context>
<context>
    <name>ABCDOpenClassSettingDialog</name>
    <message>
        <source>single</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>multi</source>
        <translation>Multiple</translation>
    </message>
    <message>
        <source>beginvote</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>unselected anything, are you sure?</source>
        <translation>No correct answer is marked. Start anyway?</translation>
    </message>
</context>
<context>
    <name>ABCDDialog</name>
    <message>
        <source>submitvote</source>
        <translation>Submit</translation>
    </message>
</context>
<context>
    <name>CBaseABCDStatisticsDialog</name>
    <message>
        <source>answerpersons</source>
        <translation>Answered</translation>
    </message>
    <message>
        <source>endvote</source>
        <translation>End</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ABCDStatisticsDialog</name>
    <message>
        <source>answerrightpersons</source>
        <translation>Correct</translation>
    </message>
</context>
<context>
    <name>PrintQuestionScreen</name>
    <message>
        <source>make question by printing current screen</source>
        <translation>Screenshot as the question</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>View</translation>
    </message>
</context>
<context>
    <name>GroupInfoWidget</name>
    <message>
        <source>counting...</source>
        <translation>Counting...</translation>
    </message>
    <message>
        <source>answer ended</source>
        <translation>Answering ended</translation>
    </message>
</context>
<context>
    <name>TipBGWidget</name>
    <message>
        <source>,</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>TeaTempleaveTipWidget</name>
    <message>
        <source>teacher leave temporarily</source>
        <translation>The teacher stepped out</translation>
    </message>
    <message>
        <source>class is wonderful,back at once</source>
        <translation>Back in a moment</translation>
    </message>
    <message>
        <source>class will start immediately</source>
        <translation>The class will start soon</translation>
    </message>
    <message>
        <source>class already over</source>
        <translation>The class is over</translation>
    </message>
</context>
<context>
    <name>CPptThumbnailView</name>
    <message>
        <source>can publish:%1</source>
        <translation>Can publish: %1</translation>
    </message>
    <message>
        <source>already published:%1/%2</source>
        <translation>Published: %1/%2</translation>
    </message>
    <message>
        <source>published</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>DRAG_CLASSIFY</source>
        <translation>Classify</translation>
    </message>
    <message>
        <source>DRAG_PUZZLE</source>
        <translation>Puzzle</translation>
    </message>
    <message>
        <source>MULTIPLE</source>
        <translation>Choice</translation>
    </message>
    <message>
        <source>LINES</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>FILLBLANK</source>
        <translation>Fill in</translation>
    </message>
    <message>
        <source>CARD_MEMORY</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>DRAG_ANIMATION</source>
        <translation>Animate</translation>
    </message>
    <message>
        <source>WORD_SORT</source>
        <translation>Words</translation>
    </message>
    <message>
        <source>DRAG_SORT</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>LISTEN_SORT</source>
        <translation>Listen</translation>
    </message>
</context>
<context>
    <name>CClearHandWritingWidget</name>
    <message>
        <source>clear all</source>
        <translation>Clear all</translation>
    </message>
</context>
<context>
    <name>CClassModeSelectDialog</name>
    <message>
        <source>select class mode please</source>
        <translation>Please select the class mode</translation>
    </message>
    <message>
        <source>ppt screen</source>
        <translation>Courseware screen</translation>
    </message>
    <message>
        <source>full screen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>CTempClassRoomPopup</name>
    <message>
        <source>temporary_classroom</source>
        <translation>Temporary classroom</translation>
    </message>
</context>
<context>
    <name>PersonalInfoWidget</name>
    <message>
        <source>setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>momentclass</source>
        <translation>Quick class</translation>
    </message>
    <message>
        <source>my cloud disk</source>
        <translation>My cloud disk</translation>
    </message>
</context>
<context>
    <name>ChangeAccountWidget</name>
    <message>
        <source>change account</source>
        <translation>Change account</translation>
    </message>
</context>
<context>
    <name>SettingBGWidget</name>
    <message>
        <source>check update</source>
        <translation>Check update</translation>
    </message>
    <message>
        <source>check devices</source>
        <translation>Check devices</translation>
    </message>
    <message>
        <source>upload playbacks</source>
        <translation>Upload playbacks</translation>
    </message>
    <message>
        <source>sign out</source>
        <translation>Sign out</translation>
    </message>
</context>
<context>
    <name>UserIcon</name>
    <message>
        <source>Rank</source>
        <translation>Rank</translation>
    </message>
</context>
<context>
    <name>PPTToolBar_Six</name>
    <message>
        <source>ye</source>
        <translation> pages</translation>
    </message>
</context>
<context>
    <name>PPTGoIndexToolBar</name>
    <message>
        <source>ye</source>
        <translation> pages</translation>
    </message>
    <message>
        <source>GO</source>
        <translation>GO</translation>
    </message>
</context>
<context>
    <name>PPTRefreshBar</name>
    <message>
        <source>Refresh PPT</source>
        <translation>Reload</translation>
    </message>
</context>
<context>
    <name>PPTWindow</name>
    <message>
        <source>The courseware could not be loaded</source>
        <translation>The courseware could not be loaded</translation>
    </message>
    <message>
        <source>Click &quot;%1&quot; to load it again.</source>
        <translation>Click &quot;%1&quot; to try again.</translation>
    </message>
</context>
<context>
    <name>PPTPublishQuesWid</name>
    <message>
        <source>Publish Question</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>Finish Publish</source>
        <translation>Finish</translation>
    </message>
</context>
<context>
    <name>CBaseToolBar</name>
    <message>
        <source>Instruments</source>
        <translation>Instruments</translation>
    </message>
    <message>
        <source>ppt click</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>pen</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>shape</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>interactive</source>
        <translation>Interactive</translation>
    </message>
    <message>
        <source>question bank</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>kejian</source>
        <translation>Courseware</translation>
    </message>
    <message>
        <source>student management</source>
        <translation>Students</translation>
    </message>
    <message>
        <source>chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>pushing question bank,can't interactive</source>
        <translation>A question bank push is running: interactions must wait</translation>
    </message>
    <message>
        <source>interactive module in operation, can't open question bank</source>
        <translation>An interaction is running: the question bank must wait</translation>
    </message>
</context>
<context>
    <name>CWhiteboardAndCoursewareSwitch</name>
    <message>
        <source>white board</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>You can't turn the page until the interactive question is finished</source>
        <translation>You can't turn the page until the interactive question is finished</translation>
    </message>
    <message>
        <source>got it</source>
        <translation>Got it</translation>
    </message>
</context>
<context>
    <name>PPTMediator</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>There is an interactive question on this page, do you want to continue to turn the page</source>
        <translation>There is an interactive question on this page. Turn the page anyway?</translation>
    </message>
    <message>
        <source>You can't turn the page until the interactive question is finished</source>
        <translation>You can't turn the page until the interactive question is finished</translation>
    </message>
    <message>
        <source>got it</source>
        <translation>Got it</translation>
    </message>
</context>
<context>
    <name>BottomBar</name>
    <message>
        <source>mute</source>
        <translation>mute</translation>
    </message>
</context>
<context>
    <name>OVSixVideoView</name>
    <message>
        <source>Reward student</source>
        <translation>Reward student</translation>
    </message>
    <message>
        <source>Deauthorization</source>
        <translation>Deauthorization</translation>
    </message>
    <message>
        <source>Authorization this student</source>
        <translation>Authorization this student</translation>
    </message>
    <message>
        <source>Unmute all students</source>
        <translation>Unmute all students</translation>
    </message>
    <message>
        <source>Mute all students</source>
        <translation>Mute all students</translation>
    </message>
    <message>
        <source>Unmute this student</source>
        <translation>Unmute this student</translation>
    </message>
    <message>
        <source>Mute this student</source>
        <translation>Mute this student</translation>
    </message>
    <message>
        <source>Unmute myself</source>
        <translation>Unmute myself</translation>
    </message>
    <message>
        <source>Mute myself</source>
        <translation>Mute myself</translation>
    </message>
    <message>
        <source>Enable student's camera</source>
        <translation>Enable student's camera</translation>
    </message>
    <message>
        <source>Disable student's camera</source>
        <translation>Disable student's camera</translation>
    </message>
    <message>
        <source>Enable my camera</source>
        <translation>Enable my camera</translation>
    </message>
    <message>
        <source>Disable my camera</source>
        <translation>Disable my camera</translation>
    </message>
</context>
<context>
    <name>StudentManagementView</name>
    <message>
        <source>student management</source>
        <translation>Student management</translation>
    </message>
    <message>
        <source>start video polling</source>
        <translation>Polling</translation>
    </message>
    <message>
        <source>number of per second</source>
        <translation>s</translation>
    </message>
    <message>
        <source>student(%1)</source>
        <translation>Students (%1)</translation>
    </message>
    <message>
        <source>handsup</source>
        <translation>Hands up</translation>
    </message>
    <message>
        <source>microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>authorize</source>
        <translation>Authorize</translation>
    </message>
    <message>
        <source>reward</source>
        <translation>Reward</translation>
    </message>
    <message>
        <source>stage up and down</source>
        <translation>Stage</translation>
    </message>
</context>
<context>
    <name>CameraBG</name>
    <message>
        <source>Camera is disable</source>
        <translation>Camera is off</translation>
    </message>
</context>
<context>
    <name>OpenClassVideoView</name>
    <message>
        <source>vertical</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>Flip horizontally</translation>
    </message>
</context>
<context>
    <name>SecondCameraSwitcher</name>
    <message>
        <source>open camera</source>
        <translation>Camera 2</translation>
    </message>
    <message>
        <source>close camera</source>
        <translation>Close cam</translation>
    </message>
</context>
<context>
    <name>VideoMediatorOpenClass</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Make sure the secondary screen is to the right of the home screen.Find IT support if you need help.</source>
        <translation>Make sure the secondary screen is to the right of the home screen.Find IT support if you need help.</translation>
    </message>
    <message>
        <source>Please ensure that the top of the secondary screen is the same as that of the main screen.Find IT support if you need help.</source>
        <translation>Please ensure that the top of the secondary screen is the same as that of the main screen.Find IT support if you need help.</translation>
    </message>
</context>
<context>
    <name>LianmaiViewItem</name>
    <message>
        <source>onStage</source>
        <translation>Pick</translation>
    </message>
    <message>
        <source>end</source>
        <translation>End</translation>
    </message>
    <message>
        <source>%1(%2)</source>
        <translation>%1(%2)</translation>
    </message>
</context>
<context>
    <name>LianmaiViewList</name>
    <message>
        <source>preBtn</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>nextBtn</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>stop lianmai</source>
        <translation>Stop co-streaming</translation>
    </message>
    <message>
        <source>Click too fast, please click 2 seconds later</source>
        <translation>Wait 2 seconds</translation>
    </message>
</context>
<context>
    <name>LiveStatusMediator</name>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>%1 action not finish, please finish it first</source>
        <translation>%1 is still running; please end it first</translation>
    </message>
    <message>
        <source>are you sure?</source>
        <translation>End the class now?</translation>
    </message>
    <message>
        <source>not on time, are you sure?</source>
        <translation>The class is not over yet. End it now?</translation>
    </message>
</context>
<context>
    <name>CClassBegin</name>
    <message>
        <source>classbegin</source>
        <translation>Begin</translation>
    </message>
    <message>
        <source>rebegin</source>
        <translation>Begin again</translation>
    </message>
    <message>
        <source>time left to class begin</source>
        <translation>Class begins in </translation>
    </message>
    <message>
        <source>ready to go</source>
        <translation>get ready</translation>
    </message>
    <message>
        <source>time over to class begin, please begin class fast</source>
        <translation>Class time has come, please begin</translation>
    </message>
    <message>
        <source>class is over, you can choose</source>
        <translation>Class is over</translation>
    </message>
    <message>
        <source>begin class and recording</source>
        <translation>Begin the class and start recording?</translation>
    </message>
</context>
<context>
    <name>CVideoRecording</name>
    <message>
        <source>classover</source>
        <translation>End</translation>
    </message>
    <message>
        <source>video recording, already in class for</source>
        <translation>Recording, in class for </translation>
    </message>
    <message>
        <source>video recording, already over class for</source>
        <translation>Recording, past the end by </translation>
    </message>
</context>
<context>
    <name>PushingTipForm</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>count down for pushing...</source>
        <translation>Pushing starts in</translation>
    </message>
    <message>
        <source>second</source>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>LoadFailedPage</name>
    <message>
        <source>This page could not be loaded</source>
        <translation>This page could not be loaded</translation>
    </message>
    <message>
        <source>The server could not be found. Please check the network connection.</source>
        <translation>The server could not be found. Please check the network connection.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>The server did not answer in time.</translation>
    </message>
    <message>
        <source>This computer is not connected to the network.</source>
        <translation>This computer is not connected to the network.</translation>
    </message>
    <message>
        <source>The server cannot provide this page right now.</source>
        <translation>The server cannot provide this page right now.</translation>
    </message>
    <message>
        <source>The server's certificate is not trusted, so the page was not opened.</source>
        <translation>The server's certificate is not trusted, so the page was not opened.</translation>
    </message>
    <message>
        <source>The connection to the server failed.</source>
        <translation>The connection to the server failed.</translation>
    </message>
    <message>
        <source>Something went wrong while loading the page.</source>
        <translation>Something went wrong while loading the page.</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Try again</translation>
    </message>
</context>
<context>
    <name>KxWebEngineView</name>
    <message>
        <source>reload</source>
        <translation>Reload</translation>
    </message>
</context>
<context>
    <name>AudioPlayWidet</name>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>audio Load error</source>
        <translation>The audio could not be loaded</translation>
    </message>
</context>
<context>
    <name>VideoPlayWidget</name>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>video Load error</source>
        <translation>The video could not be loaded</translation>
    </message>
</context>
<context>
    <name>VideoTabWidget</name>
    <message>
        <source>video</source>
        <translation>video</translation>
    </message>
</context>
</TS>

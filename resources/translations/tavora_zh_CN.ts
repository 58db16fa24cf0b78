<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QDefApplication</name>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>can't found the file tavora.ini or the contents of tavora.ini is wrong.</source>
        <translation>找不到 tavora.ini 文件，或者 tavora.ini 的内容有误。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>the app has been started,please close and retry</source>
        <translation>程序已经启动，请关闭后重试</translation>
    </message>
    <message>
        <source>you are a student, and please use the student client!</source>
        <translation>您是学生，请使用学生客户端！</translation>
    </message>
    <message>
        <source>you are a teacher, and please use the teacher client!</source>
        <translation>您是老师，请使用老师客户端！</translation>
    </message>
    <message>
        <source>error,please restart the application.</source>
        <translation>程序出错，请重新启动程序。</translation>
    </message>
</context>
<context>
    <name>DealTaskBarHiddenWidget</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>You have turned on the system taskbar auto-hide feature, which may interfere playback recording. Click&quot;auto-hide off&quot;,we will turn off the auto-hide.</source>
        <translation>您开启了系统任务栏自动隐藏功能，这可能会影响回放录制。点击“关闭自动隐藏”，我们将为您关闭任务栏的自动隐藏。</translation>
    </message>
    <message>
        <source>Auto-hide off</source>
        <translation>关闭自动隐藏</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>WindowOperation</name>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>ApplicatinMediator</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure class over?</source>
        <translation>确定要下课吗？</translation>
    </message>
    <message>
        <source>leave quit</source>
        <translation>下课并退出</translation>
    </message>
    <message>
        <source>temp quit</source>
        <translation>暂时离开</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 action not finish, please finish it first</source>
        <translation>%1 还未结束，请先结束</translation>
    </message>
    <message>
        <source>Are you sure to leave room?</source>
        <translation>确定要离开教室吗？</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ApplicationProxy</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>your account is logged in another location,and you have been forced to login out.If it is not your own operation,your password may have been compromised.we recommend that you change your password in a timely manner.</source>
        <translation>您的账号已在其他地方登录，您已被强制下线。如果这不是您本人的操作，您的密码可能已经泄露，建议您及时修改密码。</translation>
    </message>
    <message>
        <source>The network is unstable, reconnecting...</source>
        <translation>网络不稳定，正在重新连接...</translation>
    </message>
    <message>
        <source>leave room</source>
        <translation>离开教室</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>MessageInput</name>
    <message>
        <source>chat forbid</source>
        <translation>你已被禁言</translation>
    </message>
    <message>
        <source>room chat forbid</source>
        <translation>全体禁言中</translation>
    </message>
    <message>
        <source>your send is too fast！please get a rest...</source>
        <translation>发送太快了！请休息一下...</translation>
    </message>
</context>
<context>
    <name>MessageRender</name>
    <message>
        <source>me</source>
        <translation>我</translation>
    </message>
    <message>
        <source>shielded</source>
        <translation>已屏蔽</translation>
    </message>
</context>
<context>
    <name>PromptMessageRender</name>
    <message>
        <source>all chat closed</source>
        <translation>全体禁言已开启</translation>
    </message>
    <message>
        <source>all chat open</source>
        <translation>全体禁言已解除</translation>
    </message>
    <message>
        <source>has be forbid</source>
        <translation>已被禁言</translation>
    </message>
    <message>
        <source>has be not forbid</source>
        <translation>已被解除禁言</translation>
    </message>
</context>
<context>
    <name>ChatMediator</name>
    <message>
        <source>Chat</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>Students(0)</source>
        <translation>学生(0)</translation>
    </message>
    <message>
        <source>Students(%1)</source>
        <translation>学生(%1)</translation>
    </message>
    <message>
        <source>raise hand</source>
        <translation>举手</translation>
    </message>
</context>
<context>
    <name>LianmaiViewList</name>
    <message>
        <source>stop</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>up</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>down</source>
        <translation>下台</translation>
    </message>
</context>
<context>
    <name>ChatToolbar</name>
    <message>
        <source>clearAll</source>
        <translation>清屏</translation>
    </message>
    <message>
        <source>onlyteacher</source>
        <translation>只看老师</translation>
    </message>
    <message>
        <source>seeall</source>
        <translation>查看全部</translation>
    </message>
    <message>
        <source>closechat</source>
        <translation>全体禁言</translation>
    </message>
    <message>
        <source>openchat</source>
        <translation>解除全体禁言</translation>
    </message>
    <message>
        <source>quick survey</source>
        <translation>快速调查</translation>
    </message>
    <message>
        <source>praise list</source>
        <translation>表扬榜</translation>
    </message>
    <message>
        <source>group pk</source>
        <translation>小组PK</translation>
    </message>
</context>
<context>
    <name>CNotificationPub</name>
    <message>
        <source>notification</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>notification context</source>
        <translation>公告内容</translation>
    </message>
    <message>
        <source>jump Url</source>
        <translation>跳转链接</translation>
    </message>
    <message>
        <source>max counts is 40</source>
        <translation>最多40个字</translation>
    </message>
    <message>
        <source>can empty</source>
        <translation>可不填</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>CNotificationBoard</name>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>are you sure to delete the notification</source>
        <translation>确定删除公告吗？</translation>
    </message>
</context>
<context>
    <name>UserList</name>
    <message>
        <source>pre_page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>next_page</source>
        <translation>下一页</translation>
    </message>
</context>
<context>
    <name>UserListItem</name>
    <message>
        <source>oper</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>UserOperation</name>
    <message>
        <source>forbid</source>
        <translation>禁言</translation>
    </message>
    <message>
        <source>cancel forbid</source>
        <translation>解除禁言</translation>
    </message>
    <message>
        <source>award</source>
        <translation>奖励</translation>
    </message>
    <message>
        <source>get up</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>get down</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>grant</source>
        <translation>授权</translation>
    </message>
    <message>
        <source>cancal grant</source>
        <translation>取消授权</translation>
    </message>
</context>
<context>
    <name>UserOperation_Six</name>
    <message>
        <source>jinyan</source>
        <translation>禁言</translation>
    </message>
    <message>
        <source>cancel forbid</source>
        <translation>解除禁言</translation>
    </message>
    <message>
        <source>jianyan2fenzhong</source>
        <translation>禁言2分钟</translation>
    </message>
    <message>
        <source>jinyan5fenzhong</source>
        <translation>禁言5分钟</translation>
    </message>
</context>
<context>
    <name>UserOperation_Open</name>
    <message>
        <source>Banned two minute</source>
        <translation>禁言2分钟</translation>
    </message>
    <message>
        <source>Banned ten minute</source>
        <translation>禁言10分钟</translation>
    </message>
    <message>
        <source>Banned forever</source>
        <translation>永久禁言</translation>
    </message>
    <message>
        <source>cancel forbid</source>
        <translation>解除禁言</translation>
    </message>
    <message>
        <source>award in open</source>
        <translation>奖励</translation>
    </message>
    <message>
        <source>shield to speak</source>
        <translation>屏蔽发言</translation>
    </message>
    <message>
        <source>cancel shield speak</source>
        <translation>取消屏蔽</translation>
    </message>
</context>
<context>
    <name>ScreenShootCutBtnWidget</name>
    <message>
        <source>shoot screen</source>
        <translation>截屏</translation>
    </message>
</context>
<context>
    <name>ScreenShootResult</name>
    <message>
        <source>sucess</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
</context>
<context>
    <name>LoginMediator</name>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>only support agora partner!</source>
        <translation>仅支持当前视频服务商！</translation>
    </message>
    <message>
        <source>join room failed!
code:%1
message:%2</source>
        <translation>进入教室失败！
错误码：%1
信息：%2</translation>
    </message>
    <message>
        <source>join room failed!
unknown class type:%1</source>
        <translation>进入教室失败！
未知的课程类型：%1</translation>
    </message>
    <message>
        <source>the current client dose not support open class type, and please open with other client.</source>
        <translation>当前客户端不支持公开课，请使用其他客户端。</translation>
    </message>
    <message>
        <source>the assistant can not join room.</source>
        <translation>助教不能进入该教室。</translation>
    </message>
    <message>
        <source>don't support green screen mode</source>
        <translation>不支持绿幕模式</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>join temporary room error:</source>
        <translation>进入临时教室出错：</translation>
    </message>
    <message>
        <source>network layer errors!</source>
        <translation>网络层错误！</translation>
    </message>
    <message>
        <source>network proxy errors!</source>
        <translation>网络代理错误！</translation>
    </message>
    <message>
        <source>network content errors!</source>
        <translation>网络内容错误！</translation>
    </message>
    <message>
        <source>network protocol errors!</source>
        <translation>网络协议错误！</translation>
    </message>
    <message>
        <source>network server side errors!</source>
        <translation>服务器端错误！</translation>
    </message>
    <message>
        <source>unknown network errors!</source>
        <translation>未知网络错误！</translation>
    </message>
    <message>
        <source>network anomaly, please check your network!</source>
        <translation>网络异常，请检查您的网络！</translation>
    </message>
    <message>
        <source>
error:%1, status:%2</source>
        <translation>
错误：%1，状态：%2</translation>
    </message>
    <message>
        <source>Account is at risk, please try again after 1 hour!</source>
        <translation>账号存在风险，请 1 小时后再试！</translation>
    </message>
    <message>
        <source>%1 seconds left to send text messages again</source>
        <translation>%1 秒后可再次发送短信</translation>
    </message>
    <message>
        <source>There are too many password errors.Please contact customer service or try again tomorrow!</source>
        <translation>密码错误次数过多，请联系客服或明天再试！</translation>
    </message>
    <message>
        <source>only support caster login!</source>
        <translation>仅支持主讲老师登录！</translation>
    </message>
    <message>
        <source>Account can not be empty!</source>
        <translation>账号不能为空！</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure to sign out?</source>
        <translation>确定要退出登录吗？</translation>
    </message>
</context>
<context>
    <name>LoginProxy</name>
    <message>
        <source>user id can't be empty!</source>
        <translation>用户 ID 不能为空！</translation>
    </message>
    <message>
        <source>%1 http error, qt code:%2, http code:%3, resopnse:%4</source>
        <translation>%1 请求出错，网络错误码：%2，HTTP 状态：%3，返回：%4</translation>
    </message>
    <message>
        <source>please wait a moment,and data sync...</source>
        <translation>请稍候，数据同步中……</translation>
    </message>
</context>
<context>
    <name>KXBaseLoginDialog</name>
    <message>
        <source>login</source>
        <translation>登录</translation>
    </message>
</context>
<context>
    <name>KXPasswordLoginDialog</name>
    <message>
        <source>please input account</source>
        <translation>请输入账号</translation>
    </message>
    <message>
        <source>please input password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>auto login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>forget password?</source>
        <translation>忘记密码？</translation>
    </message>
    <message>
        <source>login by verification</source>
        <translation>验证码登录</translation>
    </message>
    <message>
        <source>phone number or password can't be empty!</source>
        <translation>手机号或密码不能为空！</translation>
    </message>
</context>
<context>
    <name>KXVerificationCodeLoginDialog</name>
    <message>
        <source>please input phone number</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>please input verification code</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>send code</source>
        <translation>发送验证码</translation>
    </message>
    <message>
        <source>resend</source>
        <translation>重新发送</translation>
    </message>
    <message>
        <source>login by password</source>
        <translation>密码登录</translation>
    </message>
    <message>
        <source>phone number or verification code can't be empty!</source>
        <translation>手机号或验证码不能为空！</translation>
    </message>
</context>
<context>
    <name>CPptRefreshTipDlg</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>By click&quot;refresh&quot;, we will reload the PPT. If the courseware is displayed properly, it&apos;s no need to refresh.</source>
        <translation>点击“刷新”，我们将重新加载课件。如果课件显示正常，无需刷新。</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CInterPptTimeSetDlg</name>
    <message>
        <source>time setting</source>
        <translation>时间设置</translation>
    </message>
    <message>
        <source>time:</source>
        <translation>时间:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>no counting down if you don&apos;t set time</source>
        <translation>不设置时间则不倒计时</translation>
    </message>
    <message>
        <source>sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CInterPptPublishingDlg</name>
    <message>
        <source>publishing</source>
        <translation>发布中</translation>
    </message>
</context>
<context>
    <name>CPptSelectView</name>
    <message>
        <source>open cloud disk</source>
        <translation>打开云盘</translation>
    </message>
</context>
<context>
    <name>InteractiveWidget</name>
    <message>
        <source>timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>vote</source>
        <translation>投票</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>抢答</translation>
    </message>
    <message>
        <source>reward</source>
        <translation>奖励</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>phonetic</source>
        <translation>语音题</translation>
    </message>
    <message>
        <source>reading question</source>
        <translation>朗读题</translation>
    </message>
    <message>
        <source>Lucky</source>
        <translation>抽奖</translation>
    </message>
    <message>
        <source>lianmai</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>end lianmai</source>
        <translation>结束连麦</translation>
    </message>
</context>
<context>
    <name>ABCDOpenClassSettingDialog</name>
    <message>
        <source>single</source>
        <translation>单选</translation>
    </message>
    <message>
        <source>multi</source>
        <translation>多选</translation>
    </message>
    <message>
        <source>beginvote</source>
        <translation>开始答题</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>unselected anything, are you sure?</source>
        <translation>未设置正确答案，确定开始吗？</translation>
    </message>
</context>
<context>
    <name>ABCDDialog</name>
    <message>
        <source>submitvote</source>
        <translation>提交</translation>
    </message>
</context>
<context>
    <name>CBaseABCDStatisticsDialog</name>
    <message>
        <source>answerpersons</source>
        <translation>答题人数</translation>
    </message>
    <message>
        <source>endvote</source>
        <translation>结束答题</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ABCDStatisticsDialog</name>
    <message>
        <source>answerrightpersons</source>
        <translation>答对人数</translation>
    </message>
</context>
<context>
    <name>PrintQuestionScreen</name>
    <message>
        <source>make question by printing current screen</source>
        <translation>截取当前屏幕作为题目</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>GroupInfoWidget</name>
    <message>
        <source>counting...</source>
        <translation>统计中...</translation>
    </message>
    <message>
        <source>answer ended</source>
        <translation>答题已结束</translation>
    </message>
</context>
<context>
    <name>TipBGWidget</name>
    <message>
        <source>,</source>
        <translation>，</translation>
    </message>
</context>
<context>
    <name>TeaTempleaveTipWidget</name>
    <message>
        <source>teacher leave temporarily</source>
        <translation>老师暂时离开</translation>
    </message>
    <message>
        <source>class is wonderful,back at once</source>
        <translation>课堂很精彩，马上回来</translation>
    </message>
    <message>
        <source>class will start immediately</source>
        <translation>马上开始上课</translation>
    </message>
    <message>
        <source>class already over</source>
        <translation>课程已结束</translation>
    </message>
</context>
<context>
    <name>CPptThumbnailView</name>
    <message>
        <source>can publish:%1</source>
        <translation>可发布：%1</translation>
    </message>
    <message>
        <source>already published:%1/%2</source>
        <translation>已发布：%1/%2</translation>
    </message>
    <message>
        <source>published</source>
        <translation>已发布</translation>
    </message>
    <message>
        <source>DRAG_CLASSIFY</source>
        <translation>分类</translation>
    </message>
    <message>
        <source>DRAG_PUZZLE</source>
        <translation>拼图</translation>
    </message>
    <message>
        <source>MULTIPLE</source>
        <translation>选择题</translation>
    </message>
    <message>
        <source>LINES</source>
        <translation>连线题</translation>
    </message>
    <message>
        <source>FILLBLANK</source>
        <translation>填空题</translation>
    </message>
    <message>
        <source>CARD_MEMORY</source>
        <translation>翻牌</translation>
    </message>
    <message>
        <source>DRAG_ANIMATION</source>
        <translation>动画</translation>
    </message>
    <message>
        <source>WORD_SORT</source>
        <translation>组词</translation>
    </message>
    <message>
        <source>DRAG_SORT</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>LISTEN_SORT</source>
        <translation>听排序</translation>
    </message>
</context>
<context>
    <name>CClearHandWritingWidget</name>
    <message>
        <source>clear all</source>
        <translation>清空</translation>
    </message>
</context>
<context>
    <name>CClassModeSelectDialog</name>
    <message>
        <source>select class mode please</source>
        <translation>请选择上课模式</translation>
    </message>
    <message>
        <source>ppt screen</source>
        <translation>课件画面</translation>
    </message>
    <message>
        <source>full screen</source>
        <translation>全屏画面</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CTempClassRoomPopup</name>
    <message>
        <source>temporary_classroom</source>
        <translation>临时教室</translation>
    </message>
</context>
<context>
    <name>PersonalInfoWidget</name>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>momentclass</source>
        <translation>临时课堂</translation>
    </message>
    <message>
        <source>my cloud disk</source>
        <translation>我的云盘</translation>
    </message>
</context>
<context>
    <name>ChangeAccountWidget</name>
    <message>
        <source>change account</source>
        <translation>切换账号</translation>
    </message>
</context>
<context>
    <name>SettingBGWidget</name>
    <message>
        <source>check update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>check devices</source>
        <translation>设备检测</translation>
    </message>
    <message>
        <source>upload playbacks</source>
        <translation>上传回放</translation>
    </message>
    <message>
        <source>sign out</source>
        <translation>退出登录</translation>
    </message>
</context>
<context>
    <name>UserIcon</name>
    <message>
        <source>Rank</source>
        <translation>排行</translation>
    </message>
</context>
<context>
    <name>PPTToolBar_Six</name>
    <message>
        <source>ye</source>
        <translation>页</translation>
    </message>
</context>
<context>
    <name>PPTGoIndexToolBar</name>
    <message>
        <source>ye</source>
        <translation>页</translation>
    </message>
    <message>
        <source>GO</source>
        <translation>跳转</translation>
    </message>
</context>
<context>
    <name>PPTRefreshBar</name>
    <message>
        <source>Refresh PPT</source>
        <translation>刷新课件</translation>
    </message>
</context>
<context>
    <name>PPTWindow</name>
    <message>
        <source>The courseware could not be loaded</source>
        <translation>课件加载失败</translation>
    </message>
    <message>
        <source>Click &quot;%1&quot; to load it again.</source>
        <translation>请点击“%1”重新加载。</translation>
    </message>
</context>
<context>
    <name>PPTPublishQuesWid</name>
    <message>
        <source>Publish Question</source>
        <translation>发布题目</translation>
    </message>
    <message>
        <source>Finish Publish</source>
        <translation>结束发布</translation>
    </message>
</context>
<context>
    <name>CBaseToolBar</name>
    <message>
        <source>Instruments</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>ppt click</source>
        <translation>鼠标</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>pen</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>shape</source>
        <translation>形状</translation>
    </message>
    <message>
        <source>eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>interactive</source>
        <translation>互动</translation>
    </message>
    <message>
        <source>question bank</source>
        <translation>题库</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>kejian</source>
        <translation>课件</translation>
    </message>
    <message>
        <source>student management</source>
        <translation>学生管理</translation>
    </message>
    <message>
        <source>chat</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>pushing question bank,can't interactive</source>
        <translation>正在推送题库，不能互动</translation>
    </message>
    <message>
        <source>interactive module in operation, can't open question bank</source>
        <translation>互动进行中，不能打开题库</translation>
    </message>
</context>
<context>
    <name>CWhiteboardAndCoursewareSwitch</name>
    <message>
        <source>white board</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You can't turn the page until the interactive question is finished</source>
        <translation>互动题结束前不能翻页</translation>
    </message>
    <message>
        <source>got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>PPTMediator</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>There is an interactive question on this page, do you want to continue to turn the page</source>
        <translation>本页有互动题，是否继续翻页</translation>
    </message>
    <message>
        <source>You can't turn the page until the interactive question is finished</source>
        <translation>互动题结束前不能翻页</translation>
    </message>
    <message>
        <source>got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>BottomBar</name>
    <message>
        <source>mute</source>
        <translation>静音</translation>
    </message>
</context>
<context>
    <name>OVSixVideoView</name>
    <message>
        <source>Reward student</source>
        <translation>奖励学生</translation>
    </message>
    <message>
        <source>Deauthorization</source>
        <translation>取消授权</translation>
    </message>
    <message>
        <source>Authorization this student</source>
        <translation>授权该学生</translation>
    </message>
    <message>
        <source>Unmute all students</source>
        <translation>全体学生取消静音</translation>
    </message>
    <message>
        <source>Mute all students</source>
        <translation>全体学生静音</translation>
    </message>
    <message>
        <source>Unmute this student</source>
        <translation>取消该学生静音</translation>
    </message>
    <message>
        <source>Mute this student</source>
        <translation>将该学生静音</translation>
    </message>
    <message>
        <source>Unmute myself</source>
        <translation>取消我的静音</translation>
    </message>
    <message>
        <source>Mute myself</source>
        <translation>将我静音</translation>
    </message>
    <message>
        <source>Enable student's camera</source>
        <translation>打开学生摄像头</translation>
    </message>
    <message>
        <source>Disable student's camera</source>
        <translation>关闭学生摄像头</translation>
    </message>
    <message>
        <source>Enable my camera</source>
        <translation>打开我的摄像头</translation>
    </message>
    <message>
        <source>Disable my camera</source>
        <translation>关闭我的摄像头</translation>
    </message>
</context>
<context>
    <name>StudentManagementView</name>
    <message>
        <source>student management</source>
        <translation>学生管理</translation>
    </message>
    <message>
        <source>start video polling</source>
        <translation>开启视频轮播</translation>
    </message>
    <message>
        <source>number of per second</source>
        <translation>秒/次</translation>
    </message>
    <message>
        <source>student(%1)</source>
        <translation>学生(%1)</translation>
    </message>
    <message>
        <source>handsup</source>
        <translation>举手</translation>
    </message>
    <message>
        <source>microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <source>authorize</source>
        <translation>授权</translation>
    </message>
    <message>
        <source>reward</source>
        <translation>奖励</translation>
    </message>
    <message>
        <source>stage up and down</source>
        <translation>上下台</translation>
    </message>
</context>
<context>
    <name>CameraBG</name>
    <message>
        <source>Camera is disable</source>
        <translation>摄像头已关闭</translation>
    </message>
</context>
<context>
    <name>OpenClassVideoView</name>
    <message>
        <source>vertical</source>
        <translation>垂直镜像</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>水平镜像</translation>
    </message>
</context>
<context>
    <name>SecondCameraSwitcher</name>
    <message>
        <source>open camera</source>
        <translation>打开摄像头</translation>
    </message>
    <message>
        <source>close camera</source>
        <translation>关闭摄像头</translation>
    </message>
</context>
<context>
    <name>VideoMediatorOpenClass</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Make sure the secondary screen is to the right of the home screen.Find IT support if you need help.</source>
        <translation>请确保副屏在主屏的右侧。如需帮助，请联系技术支持。</translation>
    </message>
    <message>
        <source>Please ensure that the top of the secondary screen is the same as that of the main screen.Find IT support if you need help.</source>
        <translation>请确保副屏的顶部与主屏的顶部对齐。如需帮助，请联系技术支持。</translation>
    </message>
</context>
<context>
    <name>LianmaiViewItem</name>
    <message>
        <source>onStage</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>end</source>
        <translation>结束</translation>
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
        <translation>上一页</translation>
    </message>
    <message>
        <source>nextBtn</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>stop lianmai</source>
        <translation>结束连麦</translation>
    </message>
    <message>
        <source>Click too fast, please click 2 seconds later</source>
        <translation>点击太快，请2秒后再点</translation>
    </message>
</context>
<context>
    <name>LiveStatusMediator</name>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 action not finish, please finish it first</source>
        <translation>%1 尚未结束，请先结束</translation>
    </message>
    <message>
        <source>are you sure?</source>
        <translation>确定下课吗？</translation>
    </message>
    <message>
        <source>not on time, are you sure?</source>
        <translation>还未到下课时间，确定下课吗？</translation>
    </message>
</context>
<context>
    <name>CClassBegin</name>
    <message>
        <source>classbegin</source>
        <translation>上课</translation>
    </message>
    <message>
        <source>rebegin</source>
        <translation>重新上课</translation>
    </message>
    <message>
        <source>time left to class begin</source>
        <translation>距离上课还有 </translation>
    </message>
    <message>
        <source>ready to go</source>
        <translation>请做好准备</translation>
    </message>
    <message>
        <source>time over to class begin, please begin class fast</source>
        <translation>已到上课时间，请尽快上课</translation>
    </message>
    <message>
        <source>class is over, you can choose</source>
        <translation>已下课</translation>
    </message>
    <message>
        <source>begin class and recording</source>
        <translation>开始上课并录制吗？</translation>
    </message>
</context>
<context>
    <name>CVideoRecording</name>
    <message>
        <source>classover</source>
        <translation>下课</translation>
    </message>
    <message>
        <source>video recording, already in class for</source>
        <translation>录制中，已上课 </translation>
    </message>
    <message>
        <source>video recording, already over class for</source>
        <translation>录制中，已超时 </translation>
    </message>
</context>
<context>
    <name>PushingTipForm</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>count down for pushing...</source>
        <translation>即将开始推流</translation>
    </message>
    <message>
        <source>second</source>
        <translation> 秒</translation>
    </message>
</context>
<context>
    <name>LoadFailedPage</name>
    <message>
        <source>This page could not be loaded</source>
        <translation>页面加载失败</translation>
    </message>
    <message>
        <source>The server could not be found. Please check the network connection.</source>
        <translation>找不到服务器，请检查网络连接。</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>服务器响应超时。</translation>
    </message>
    <message>
        <source>This computer is not connected to the network.</source>
        <translation>电脑未连接网络。</translation>
    </message>
    <message>
        <source>The server cannot provide this page right now.</source>
        <translation>服务器暂时无法提供此页面。</translation>
    </message>
    <message>
        <source>The server's certificate is not trusted, so the page was not opened.</source>
        <translation>服务器的证书不受信任，页面未打开。</translation>
    </message>
    <message>
        <source>The connection to the server failed.</source>
        <translation>无法连接到服务器。</translation>
    </message>
    <message>
        <source>Something went wrong while loading the page.</source>
        <translation>加载页面时出现问题。</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>重新加载</translation>
    </message>
</context>
<context>
    <name>KxWebEngineView</name>
    <message>
        <source>reload</source>
        <translation>重新加载</translation>
    </message>
</context>
<context>
    <name>AudioPlayWidet</name>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>audio Load error</source>
        <translation>音频加载失败</translation>
    </message>
</context>
<context>
    <name>VideoPlayWidget</name>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>video Load error</source>
        <translation>视频加载失败</translation>
    </message>
</context>
<context>
    <name>VideoTabWidget</name>
    <message>
        <source>video</source>
        <translation>视频</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutQuillon</name>
    <message>
        <source>About Quillon</source>
        <translation>关于 Quillon</translation>
    </message>
    <message>
        <source>Quillon %1</source>
        <translation>Quillon %1</translation>
    </message>
    <message>
        <source>Licence: the programs quillon, quillon-cli and quillon-terminal are free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later); the device library libcommpro is under the GNU Lesser General Public License, version 2.1 or later (LGPL-2.1-or-later).</source>
        <translation>许可证：程序 quillon、quillon-cli 和 quillon-terminal 是依据 GNU 通用公共许可证第 3 版或更高版本（GPL-3.0-or-later）发布的自由软件；设备库 libcommpro 依据 GNU 宽通用公共许可证第 2.1 版或更高版本（LGPL-2.1-or-later）发布。</translation>
    </message>
    <message>
        <source>Settings (options.ini, IPconfig.ini): %1</source>
        <translation>设置（options.ini、IPconfig.ini）：%1</translation>
    </message>
    <message>
        <source>History of applied changes: %1</source>
        <translation>已写入更改的历史记录：%1</translation>
    </message>
    <message>
        <source>Language: %1 (QUILLON_LANGUAGE or Language= in options.ini chooses another)</source>
        <translation>语言：%1（可用 QUILLON_LANGUAGE 或 options.ini 中的 Language= 选择其他语言）</translation>
    </message>
    <message>
        <source>Manual pages: man quillon, man quillon-cli, man quillon-terminal</source>
        <translation>手册页：man quillon、man quillon-cli、man quillon-terminal</translation>
    </message>
    <message>
        <source>Rehearse without a device: run quillon-terminal --listen 127.0.0.1:4370 --journal terminal-journal.log in a terminal, set the &quot;connect config&quot; page to IP 127.0.0.1 and port 4370, and use Quillon as usual; the journal lists every request it sent. man quillon-terminal tells how the simulated device can also play faults or stand in for a serial line.</source>
        <translation>无设备演练：在终端中运行 quillon-terminal --listen 127.0.0.1:4370 --journal terminal-journal.log，在“连接设置”页中将 IP 设为 127.0.0.1、端口设为 4370，然后照常使用 Quillon；日志会列出发送的每个请求。man quillon-terminal 说明了模拟设备如何模拟故障或代替串行线路。</translation>
    </message>
    <message>
        <source>Sets the GPRS modem and authentication server options of a networked terminal device, one device at a time.</source>
        <translation>逐台设置联网终端设备的 GPRS 调制解调器和认证服务器选项。</translation>
    </message>
</context>
<context>
    <name>AccessPoints</name>
    <message>
        <source>The carrier list %1 is missing: install the package %2</source>
        <translation>运营商列表 %1 不存在：请安装软件包 %2</translation>
    </message>
    <message>
        <source>The carrier list %1 cannot be read: reinstall the package %2</source>
        <translation>无法读取运营商列表 %1：请重新安装软件包 %2</translation>
    </message>
    <message>
        <source>The carrier list is damaged (%1): reinstall the package %2</source>
        <translation>运营商列表已损坏（%1）：请重新安装软件包 %2</translation>
    </message>
    <message>
        <source>%1 holds characters the device cannot take: %2</source>
        <translation>%1 含有设备无法接受的字符：%2</translation>
    </message>
    <message>
        <source>%1 has %2 characters; the field takes %3</source>
        <translation>%1 有 %2 个字符；该字段最多 %3 个</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>用户名</translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message>
        <source>S&amp;top</source>
        <translation>停止(&amp;T)</translation>
    </message>
</context>
<context>
    <name>BatchShortfall</name>
    <message>
        <source>%1 and %2 more</source>
        <extracomment>A list of keys cut short: &quot;APN, User, Password and 4 more&quot;</extracomment>
        <translation>%1 等另外 %2 项</translation>
    </message>
    <message>
        <source>Stopped after %1 of %2</source>
        <extracomment>Where a stopped batch ended: &quot;Stopped after 2 of 17&quot; (options)</extracomment>
        <translation>已在第 %1 项（共 %2 项）后停止</translation>
    </message>
    <message>
        <source>The device refused %1.</source>
        <translation>设备拒绝了 %1。</translation>
    </message>
    <message>
        <source>No answer for %1: the link may be lost.</source>
        <translation>%1 无应答：连接可能已断开。</translation>
    </message>
    <message>
        <source>%1 of %2 entries were handled.</source>
        <translation>已处理 %1/%2 个条目。</translation>
    </message>
</context>
<context>
    <name>ChooseAccessPoint</name>
    <message>
        <source>user name and password</source>
        <translation>用户名和密码</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Access point</source>
        <translation>接入点</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>套餐</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>用途</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>Choose access point</source>
        <translation>选择接入点</translation>
    </message>
    <message>
        <source>Search country, carrier, plan or APN</source>
        <translation>搜索国家、运营商、套餐或 APN</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Show MMS and other access points</source>
        <translation>显示彩信及其他接入点</translation>
    </message>
    <message>
        <source>Access points</source>
        <translation>接入点</translation>
    </message>
    <message>
        <source>APN:</source>
        <translation>APN：</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Authentication:</source>
        <translation>认证方式：</translation>
    </message>
    <message>
        <source>DNS servers:</source>
        <translation>DNS 服务器：</translation>
    </message>
    <message>
        <source>Network codes (MCC/MNC):</source>
        <translation>网络代码（MCC/MNC）：</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>My access point is not listed</source>
        <translation>列表中没有我的接入点</translation>
    </message>
    <message>
        <source>(not given)</source>
        <translation>（未指定）</translation>
    </message>
    <message>
        <source>(from the network)</source>
        <translation>（由网络分配）</translation>
    </message>
    <message>
        <source>
Nothing is filled in: a cut value would not connect.</source>
        <translation>
未填入任何内容：截断的值无法建立连接。</translation>
    </message>
</context>
<context>
    <name>CompareWithDevice</name>
    <message>
        <source>same</source>
        <translation>相同</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>不同</translation>
    </message>
    <message>
        <source>not on device</source>
        <translation>设备上没有</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>&quot;Use device values&quot; leaves these fields as they are: %1.</source>
        <translation>“使用设备值”不会更改以下字段：%1。</translation>
    </message>
    <message>
        <source>Save device values</source>
        <translation>保存设备值</translation>
    </message>
    <message>
        <source>Profiles (*.ini);;All files (*)</source>
        <translation>配置文件 (*.ini);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Compare with device</source>
        <translation>与设备比较</translation>
    </message>
    <message>
        <source>Use device values</source>
        <translation>使用设备值</translation>
    </message>
    <message>
        <source>Save device values…</source>
        <translation>保存设备值…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The link was lost after %1 of %2 reads; the options not read say &quot;unreadable&quot;.</source>
        <translation>读取 %1/%2 项后连接中断；未读取的选项显示为“无法读取”。</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>On device</source>
        <translation>设备上</translation>
    </message>
    <message>
        <source>On this page</source>
        <translation>本页</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>status %1: %2</source>
        <translation>状态 %1：%2</translation>
    </message>
    <message>
        <source>status %1</source>
        <translation>状态 %1</translation>
    </message>
    <message>
        <source>(hidden)</source>
        <translation>（已隐藏）</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>已保存到 %1</translation>
    </message>
</context>
<context>
    <name>ConnectPage</name>
    <message>
        <source>&amp;IP</source>
        <translation>&amp;IP</translation>
    </message>
    <message>
        <source>Device IP address</source>
        <translation>设备 IP 地址</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>查找…</translation>
    </message>
    <message>
        <source>Search the network or the serial ports for devices</source>
        <translation>在网络或串口上查找设备</translation>
    </message>
    <message>
        <source>&amp;port</source>
        <translation>端口(&amp;P)</translation>
    </message>
    <message>
        <source>Device TCP port</source>
        <translation>设备 TCP 端口</translation>
    </message>
    <message>
        <source>&amp;DeviceID</source>
        <translation>设备号(&amp;D)</translation>
    </message>
    <message>
        <source>Device number</source>
        <translation>设备号</translation>
    </message>
    <message>
        <source>&amp;COMPort</source>
        <translation>串口(&amp;C)</translation>
    </message>
    <message>
        <source>Serial port name prefix</source>
        <translation>串口名称前缀</translation>
    </message>
    <message>
        <source>Serial port number</source>
        <translation>串口号</translation>
    </message>
    <message>
        <source>P&amp;ort:</source>
        <translation>串口设备(&amp;O)：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>串口设备：</translation>
    </message>
    <message>
        <source>&amp;BaudRate</source>
        <translation>波特率(&amp;B)</translation>
    </message>
    <message>
        <source>Serial baud rate</source>
        <translation>串口波特率</translation>
    </message>
    <message>
        <source>Serial port status</source>
        <translation>串口状态</translation>
    </message>
    <message>
        <source>Connect over TCP/IP</source>
        <translation>通过 TCP/IP 连接</translation>
    </message>
    <message>
        <source>TCP/IP</source>
        <translation>TCP/IP</translation>
    </message>
    <message>
        <source>Connect over a serial line (RS232)</source>
        <translation>通过串行线路（RS232）连接</translation>
    </message>
    <message>
        <source>RS232</source>
        <translation>RS232</translation>
    </message>
    <message>
        <source>Test the connection to the device</source>
        <translation>测试与设备的连接</translation>
    </message>
    <message>
        <source>connect test</source>
        <translation>连接测试</translation>
    </message>
    <message>
        <source>Unused field</source>
        <translation>未使用的字段</translation>
    </message>
    <message>
        <source>The environment the program started with names this port; it wins over a choice here.</source>
        <translation>程序启动时的环境变量指定了此端口，它优先于此处的选择。</translation>
    </message>
    <message>
        <source>DeviceID can not be null,you must input it,please!</source>
        <translation>设备号不能为空，请输入！</translation>
    </message>
    <message>
        <source>Port can not be null,you must input it,please!</source>
        <translation>端口不能为空，请输入！</translation>
    </message>
    <message>
        <source>COMPort can not be null,you must input it,please!</source>
        <translation>串口不能为空，请输入！</translation>
    </message>
    <message>
        <source>BaudRate can not be null,you must input it,please!</source>
        <translation>波特率不能为空，请输入！</translation>
    </message>
    <message>
        <source>connect fail,pls Reconfig</source>
        <translation>连接失败，请重新设置</translation>
    </message>
    <message>
        <source>connect successfully</source>
        <translation>连接成功</translation>
    </message>
</context>
<context>
    <name>FindDevices</name>
    <message>
        <source>A search is running.</source>
        <translation>正在搜索中。</translation>
    </message>
    <message>
        <source>Give a range to search, or tick &quot;Serial ports&quot;.</source>
        <translation>请输入搜索范围，或勾选“串口”。</translation>
    </message>
    <message>
        <source>The range holds %1 addresses, more than %2: narrow it.</source>
        <translation>该范围包含 %1 个地址，超过 %2 个：请缩小范围。</translation>
    </message>
    <message>
        <source>%1 baud</source>
        <translation>%1 波特</translation>
    </message>
    <message>
        <source>Find devices</source>
        <translation>查找设备</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>IPv4 addresses, CIDR ranges (10.20.0.0/24) or ranges (10.20.0.10-10.20.0.60), separated by blanks</source>
        <translation>IPv4 地址、CIDR 范围（10.20.0.0/24）或地址区间（10.20.0.10-10.20.0.60），以空格分隔</translation>
    </message>
    <message>
        <source>Found devices</source>
        <translation>已找到的设备</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>调制解调器</translation>
    </message>
    <message>
        <source>APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>耗时</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation>端口必须是 1 到 65535 之间的数字。</translation>
    </message>
    <message>
        <source>The device number must be a number from 0 to 65535.</source>
        <translation>设备号必须是 0 到 65535 之间的数字。</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>Searching: %1 of %2, %3 found</source>
        <translation>正在搜索：%1/%2，已找到 %3 台</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 searched, %3 found</source>
        <translation>已停止：已搜索 %1/%2，找到 %3 台</translation>
    </message>
    <message>
        <source>Done: %1 searched, %2 found</source>
        <translation>完成：已搜索 %1 个，找到 %2 台</translation>
    </message>
    <message>
        <source>device</source>
        <extracomment>A search hit that answered as a device</extracomment>
        <translation>设备</translation>
    </message>
    <message>
        <source>no session</source>
        <extracomment>A search hit that answered but opened no session</extracomment>
        <translation>无会话</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>无应答</translation>
    </message>
    <message>
        <source>&amp;Range</source>
        <translation>范围(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation>端口(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Device number</source>
        <translation>设备号(&amp;D)</translation>
    </message>
    <message>
        <source>e.g. 192.168.1.0/24 or 10.20.0.10-10.20.0.60</source>
        <translation>例如 192.168.1.0/24 或 10.20.0.10-10.20.0.60</translation>
    </message>
    <message>
        <source>S&amp;erial ports</source>
        <translation>串口(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>搜索(&amp;S)</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>停止(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Use</source>
        <translation>使用(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>正在搜索…</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>正在停止…</translation>
    </message>
</context>
<context>
    <name>IPConfig</name>
    <message>
        <source>notice</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Do not set first octet of address to 255 or 127!</source>
        <translation>地址的第一段不能设为 255 或 127！</translation>
    </message>
</context>
<context>
    <name>LinkOpenFailure</name>
    <message>
        <source>refused (nothing listens there)</source>
        <translation>被拒绝（该端口无程序监听）</translation>
    </message>
    <message>
        <source>no route to the address</source>
        <translation>没有到该地址的路由</translation>
    </message>
    <message>
        <source>no answer (connected, but the device did not reply)</source>
        <translation>无应答（已连接，但设备未回复）</translation>
    </message>
    <message>
        <source>time-out (the connection went unanswered)</source>
        <translation>超时（连接请求未得到应答）</translation>
    </message>
    <message>
        <source>the device refused the session</source>
        <translation>设备拒绝了会话</translation>
    </message>
    <message>
        <source>the line was lost while the session opened</source>
        <translation>建立会话时线路中断</translation>
    </message>
    <message>
        <source>the serial port is not there</source>
        <translation>串口不存在</translation>
    </message>
    <message>
        <source>no permission to open the serial port</source>
        <translation>无权打开串口</translation>
    </message>
    <message>
        <source>the serial port is in use by another program</source>
        <translation>串口正被其他程序占用</translation>
    </message>
    <message>
        <source>that is not a serial port</source>
        <translation>这不是串口</translation>
    </message>
    <message>
        <source>the address, device number or speed is not usable</source>
        <translation>地址、设备号或波特率不可用</translation>
    </message>
    <message>
        <source>the device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>can not reach %1: %2</source>
        <extracomment>%1 is an address (&quot;127.0.0.1 port 4370&quot;) or &quot;the device&quot;, %2 the cause</extracomment>
        <translation>无法连接 %1：%2</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>can not connect with device</source>
        <translation>无法连接设备</translation>
    </message>
    <message>
        <source>Ip is vice,please reimport!</source>
        <translation>IP 地址不完整，请重新输入！</translation>
    </message>
    <message>
        <source>Ip is error ,please reimport!</source>
        <translation>IP 地址错误，请重新输入！</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>发生了意外错误。</translation>
    </message>
    <message>
        <source>Range check error</source>
        <translation>范围检查错误</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>“%1”不是有效的整数值</translation>
    </message>
</context>
<context>
    <name>ModemChecks</name>
    <message>
        <source>Notice</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>not Set IPaddress!</source>
        <translation>未设置 IP 地址！</translation>
    </message>
    <message>
        <source>DNSIP not null</source>
        <translation>DNS IP 不能为空</translation>
    </message>
    <message>
        <source>URL  not null</source>
        <translation>URL 不能为空</translation>
    </message>
    <message>
        <source>AutoUPLogTime can not be null,you must input it,please!</source>
        <translation>自动上传记录间隔不能为空，请输入！</translation>
    </message>
    <message>
        <source>AutoUPLogTime must bigger than 0</source>
        <translation>自动上传记录间隔必须大于 0</translation>
    </message>
    <message>
        <source>DialNumber can not be null,you must input it,please!</source>
        <translation>拨号号码不能为空，请输入！</translation>
    </message>
    <message>
        <source>RedialTimeInterval not be null,you must input it,please!</source>
        <translation>重拨间隔不能为空，请输入！</translation>
    </message>
    <message>
        <source>RedialCount can not be null,you must input it,please!</source>
        <translation>重拨次数不能为空，请输入！</translation>
    </message>
    <message>
        <source>RedialTimeInterval is between 1 minute and 60 minute</source>
        <translation>重拨间隔应在 1 到 60 分钟之间</translation>
    </message>
    <message>
        <source>RedialCount is between 10 and  1 </source>
        <translation>重拨次数应在 1 到 10 之间</translation>
    </message>
    <message>
        <source>%1 can not be null,you must input it,please!</source>
        <translation>%1 不能为空，请输入！</translation>
    </message>
    <message>
        <source>%1 is between %2 and %3</source>
        <translation>%1 须在 %2 到 %3 之间</translation>
    </message>
</context>
<context>
    <name>ModemPage</name>
    <message>
        <source>MODEMT&amp;ype:</source>
        <translation>MODEM 类型(&amp;Y)：</translation>
    </message>
    <message>
        <source>Modem type</source>
        <translation>调制解调器类型</translation>
    </message>
    <message>
        <source>Conn&amp;ectMODEM:</source>
        <translation>连接 MODEM(&amp;E)：</translation>
    </message>
    <message>
        <source>Connect the modem</source>
        <translation>连接调制解调器</translation>
    </message>
    <message>
        <source>DialConfig</source>
        <extracomment>Group title: the modem&apos;s dial-up settings</extracomment>
        <translation>拨号设置</translation>
    </message>
    <message>
        <source>&amp;APN:</source>
        <translation>&amp;APN：</translation>
    </message>
    <message>
        <source>Access point name (APN)</source>
        <translation>接入点名称（APN）</translation>
    </message>
    <message>
        <source>&amp;UserName:</source>
        <translation>用户名(&amp;U)：</translation>
    </message>
    <message>
        <source>Modem user name</source>
        <translation>调制解调器用户名</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>密码(&amp;P)：</translation>
    </message>
    <message>
        <source>Modem password</source>
        <translation>调制解调器密码</translation>
    </message>
    <message>
        <source>Dial number</source>
        <translation>拨号号码</translation>
    </message>
    <message>
        <source>It can not  be null,you must input the num</source>
        <translation>不能为空，必须输入号码</translation>
    </message>
    <message>
        <source>&amp;RedialTimeInterval:</source>
        <translation>重拨间隔(&amp;R)：</translation>
    </message>
    <message>
        <source>Redial interval in minutes</source>
        <translation>重拨间隔（分钟）</translation>
    </message>
    <message>
        <source>min 1 minute,max 60 minute</source>
        <translation>最少 1 分钟，最多 60 分钟</translation>
    </message>
    <message>
        <source>M</source>
        <extracomment>Unit after a field: minutes</extracomment>
        <translation>分</translation>
    </message>
    <message>
        <source>Redial count</source>
        <translation>重拨次数</translation>
    </message>
    <message>
        <source>min 1,max 10 </source>
        <translation>最少 1 次，最多 10 次</translation>
    </message>
    <message>
        <source>Use an authentication server</source>
        <translation>使用认证服务器</translation>
    </message>
    <message>
        <source>IsSetAuthServer</source>
        <extracomment>Check box: whether the device checks in with an authentication server</extracomment>
        <translation>使用认证服务器</translation>
    </message>
    <message>
        <source>SetAuthServer</source>
        <translation>认证服务器设置</translation>
    </message>
    <message>
        <source>&amp;KeepLive:</source>
        <translation>保持连接(&amp;K)：</translation>
    </message>
    <message>
        <source>Keep the modem link alive</source>
        <translation>保持调制解调器连接</translation>
    </message>
    <message>
        <source>If you select yes,The MODEM will keep connect</source>
        <translation>选择 Y 时，MODEM 将保持连接</translation>
    </message>
    <message>
        <source>AutoUPLo&amp;gTime:</source>
        <translation>自动上传间隔(&amp;G)：</translation>
    </message>
    <message>
        <source>Automatic upload interval for the log</source>
        <translation>记录自动上传间隔</translation>
    </message>
    <message>
        <source>Auto upload log period/time</source>
        <translation>自动上传记录的周期</translation>
    </message>
    <message>
        <source>S</source>
        <extracomment>Unit after a field: seconds</extracomment>
        <translation>秒</translation>
    </message>
    <message>
        <source>ServerC&amp;heckMode:</source>
        <translation>服务器检测方式(&amp;H)：</translation>
    </message>
    <message>
        <source>Authentication server check mode</source>
        <translation>认证服务器检测方式</translation>
    </message>
    <message>
        <source>If select LAN,it will send UDP pack to server and check server,else,it only check local network card</source>
        <translation>选择 LAN 时，将向服务器发送 UDP 包以检测服务器；否则只检测本地网卡</translation>
    </message>
    <message>
        <source>AuthServerRE&amp;Q:</source>
        <translation>认证请求间隔(&amp;Q)：</translation>
    </message>
    <message>
        <source>Authentication server request interval</source>
        <translation>认证服务器请求间隔</translation>
    </message>
    <message>
        <source>the interval to Check net</source>
        <translation>检测网络的间隔</translation>
    </message>
    <message>
        <source>Authentication server time-out</source>
        <translation>认证服务器超时</translation>
    </message>
    <message>
        <source>The interval to check if time out</source>
        <translation>判断超时的时间</translation>
    </message>
    <message>
        <source>AuthServerIPType</source>
        <translation>服务器地址类型</translation>
    </message>
    <message>
        <source>Server given by its IP address</source>
        <translation>用 IP 地址指定服务器</translation>
    </message>
    <message>
        <source>IPType</source>
        <translation>IP 地址</translation>
    </message>
    <message>
        <source>Server given by DNS and URL</source>
        <translation>用 DNS 和 URL 指定服务器</translation>
    </message>
    <message>
        <source>DNSType</source>
        <translation>域名</translation>
    </message>
    <message>
        <source>AuthSer&amp;verIP:</source>
        <translation>服务器 IP(&amp;V)：</translation>
    </message>
    <message>
        <source>Authentication server IP address</source>
        <translation>认证服务器 IP 地址</translation>
    </message>
    <message>
        <source>&amp;DNS:</source>
        <translation>&amp;DNS：</translation>
    </message>
    <message>
        <source>DNS server IP address</source>
        <translation>DNS 服务器 IP 地址</translation>
    </message>
    <message>
        <source>UR&amp;L:</source>
        <translation>UR&amp;L：</translation>
    </message>
    <message>
        <source>Authentication server URL</source>
        <translation>认证服务器 URL</translation>
    </message>
    <message>
        <source>Set the modem options on the device</source>
        <translation>将调制解调器选项写入设备</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <extracomment>Button: writes the page&apos;s options to the device, which then restarts</extracomment>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>Co&amp;mpare…</source>
        <translation>比较(&amp;M)…</translation>
    </message>
    <message>
        <source>Compare with device</source>
        <translation>与设备比较</translation>
    </message>
    <message>
        <source>Read the device&apos;s modem options and compare them with this page; nothing is written</source>
        <translation>读取设备的调制解调器选项并与本页比较；不写入任何内容</translation>
    </message>
    <message>
        <source>H&amp;istory…</source>
        <translation>历史(&amp;I)…</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>历史…</translation>
    </message>
    <message>
        <source>What each Set to this device replaced; the values can be put back on the page</source>
        <translation>每次向此设备设置时替换了什么；这些值可以填回本页</translation>
    </message>
    <message>
        <source>What each Set to this device replaced; nothing is read from or written to the device</source>
        <translation>每次向此设备设置时替换了什么；不会读取或写入设备</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Choose the carrier&apos;s access point</source>
        <translation>选择运营商的接入点</translation>
    </message>
    <message>
        <source>Choose access point</source>
        <translation>选择接入点</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Set fail!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>Set successfully!<byte value="xd"/><byte value="xd"/>Device will Restart...</source>
        <translation>设置成功！<byte value="xd"/><byte value="xd"/>设备将重新启动…</translation>
    </message>
    <message>
        <source>Put back from the history</source>
        <translation>已从历史记录填回</translation>
    </message>
    <message>
        <source>This copy of the program keeps no history.</source>
        <translation>此程序副本不保存历史记录。</translation>
    </message>
    <message>
        <source>RedialTimeInterval not can exceed 60 minute</source>
        <translation>重拨间隔不能超过 60 分钟</translation>
    </message>
    <message>
        <source>RedialCount not can exceed 10 </source>
        <translation>重拨次数不能超过 10</translation>
    </message>
    <message>
        <source>Filled from the carrier list</source>
        <translation>已从运营商列表填入</translation>
    </message>
    <message>
        <source>DialNum&amp;ber:</source>
        <translation>拨号号码(&amp;B)：</translation>
    </message>
    <message>
        <source>RedialCou&amp;nt:</source>
        <translation>重拨次数(&amp;N)：</translation>
    </message>
    <message>
        <source>ASTime&amp;Out:</source>
        <translation>AS 超时(&amp;O)：</translation>
    </message>
    <message>
        <source>Device values saved to %1.</source>
        <translation>设备值已保存到 %1。</translation>
    </message>
    <message>
        <source>%1; no history is read from it</source>
        <translation>%1；不会从中读取历史记录</translation>
    </message>
    <message>
        <source>%1; nothing was sent to the device</source>
        <extracomment>%1 is why the history folder cannot be used</extracomment>
        <translation>%1；未向设备发送任何内容</translation>
    </message>
    <message>
        <source>Not put back, the device had no such option: %1</source>
        <translation>未恢复，设备没有此选项：%1</translation>
    </message>
</context>
<context>
    <name>PageActions</name>
    <message>
        <source>History not kept: %1</source>
        <extracomment>%1 is why the history of this change could not be saved</extracomment>
        <translation>未保存历史记录：%1</translation>
    </message>
</context>
<context>
    <name>SerialPorts</name>
    <message>
        <source>serial number %1</source>
        <translation>序列号 %1</translation>
    </message>
    <message>
        <source>%1 (now %2)</source>
        <translation>%1（当前为 %2）</translation>
    </message>
    <message>
        <source>usable</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>not present</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>no permission</source>
        <translation>无权限</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>被其他程序占用</translation>
    </message>
    <message>
        <source>not a serial port</source>
        <translation>不是串口</translation>
    </message>
    <message>
        <source>%1 from the environment: %2</source>
        <translation>来自环境变量 %1：%2</translation>
    </message>
    <message>
        <source>Default: %1 - %2</source>
        <translation>默认：%1 - %2</translation>
    </message>
    <message>
        <source>COM port numbers run from 1 to 256</source>
        <translation>串口号范围为 1 到 256</translation>
    </message>
    <message>
        <source>%1 (%2 from the environment): </source>
        <extracomment>The start of the status line: &quot;COM1: &quot; or &quot;COM1 (COMMPRO_COM1 from the environment): &quot;</extracomment>
        <translation>%1（来自环境变量 %2）：</translation>
    </message>
    <message>
        <source>%1 looks usable, but the last attempt to open it failed: %2</source>
        <translation>%1 看起来可用，但上次打开失败：%2</translation>
    </message>
    <message>
        <source>%1 is present and usable</source>
        <translation>%1 存在且可用</translation>
    </message>
    <message>
        <source>%1 is not present: is the adapter plugged in?</source>
        <translation>%1 不存在：适配器是否已插好？</translation>
    </message>
    <message>
        <source>No permission to open %1: add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again</source>
        <translation>无权打开 %1：请将您的用户加入 dialout 组（sudo usermod -aG dialout $USER）并重新登录</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 正被其他程序占用</translation>
    </message>
    <message>
        <source>%1 is not a serial port</source>
        <translation>%1 不是串口</translation>
    </message>
</context>
<context>
    <name>SetHistory</name>
    <message>
        <source>(hidden)</source>
        <translation>（已隐藏）</translation>
    </message>
    <message>
        <source>(not on device)</source>
        <translation>（设备上没有）</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>（未知）</translation>
    </message>
    <message>
        <source>Set history</source>
        <translation>设置历史</translation>
    </message>
    <message>
        <source>No &quot;&amp;Set&quot; has changed %1 yet.</source>
        <translation>尚未有“设置”更改过 %1。</translation>
    </message>
    <message>
        <source>Changes made to %1, newest first:</source>
        <translation>对 %1 所做的更改，最新的在前：</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Keys changed</source>
        <translation>已更改的键</translation>
    </message>
    <message>
        <source>&amp;Entries:</source>
        <translation>条目(&amp;E)：</translation>
    </message>
    <message>
        <source>Not on the device: </source>
        <translation>未写入设备：</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>键</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>之前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>之后</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>已更改</translation>
    </message>
    <message>
        <source>&amp;Values:</source>
        <translation>值(&amp;V)：</translation>
    </message>
    <message>
        <source>Put these values back</source>
        <translation>填回这些值</translation>
    </message>
    <message>
        <source>Fills the page with the values this change replaced; nothing is sent until you press Set</source>
        <translation>用此次更改所替换的值填充本页；在按“设置”之前不会发送任何内容</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>unknown</source>
        <extracomment>A Set whose end is not known (the program was cut off)</extracomment>
        <translation>未知</translation>
    </message>
    <message>
        <source>changed</source>
        <extracomment>A Set that changed the device&apos;s values</extracomment>
        <translation>已更改</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>unreadable (%1)</source>
        <extracomment>An entry of the history this version cannot read, and why</extracomment>
        <translation>无法读取（%1）</translation>
    </message>
</context>
<context>
    <name>TIPconfigFrm</name>
    <message>
        <source>IPconfig</source>
        <translation>IP 配置</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Config IP Address</source>
        <translation>指定 IP 地址</translation>
    </message>
    <message>
        <source>&amp;IP Address</source>
        <translation>IP 地址(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Subnet Mask</source>
        <translation>子网掩码(&amp;S)</translation>
    </message>
    <message>
        <source>Default &amp;Gateway</source>
        <translation>默认网关(&amp;G)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>TLinkset</name>
    <message>
        <source>Modem Config</source>
        <extracomment>The modem page&apos;s tab</extracomment>
        <translation>调制解调器设置</translation>
    </message>
    <message>
        <source>connect config</source>
        <extracomment>The connection page&apos;s tab</extracomment>
        <translation>连接设置</translation>
    </message>
    <message>
        <source>WirfiOptions</source>
        <extracomment>The wireless page&apos;s tab</extracomment>
        <translation>无线设置</translation>
    </message>
</context>
<context>
    <name>WirelessChecks</name>
    <message>
        <source>notice</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>ID(SSID) can not be null,you must input it,please!</source>
        <translation>网络 ID（SSID）不能为空，请输入！</translation>
    </message>
    <message>
        <source>AddressIP can not be null,you must input it ,pls!</source>
        <translation>IP 地址不能为空，请输入！</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>PortEdtWire can not be null,you must input it ,pls!</source>
        <translation>端口不能为空，请输入！</translation>
    </message>
    <message>
        <source>DeviceId can not be null,you must input it ,pls!</source>
        <translation>设备号不能为空，请输入！</translation>
    </message>
    <message>
        <source>ComPort can not be null,you must input it ,pls!</source>
        <translation>串口不能为空，请输入！</translation>
    </message>
    <message>
        <source>BaudRate can not be null,you must input it ,pls!</source>
        <translation>波特率不能为空，请输入！</translation>
    </message>
    <message>
        <source>can not less %1 </source>
        <translation>不能少于 %1 个字符</translation>
    </message>
    <message>
        <source>Password 1 can not less %1</source>
        <translation>密码 1 不能少于 %1 个字符</translation>
    </message>
    <message>
        <source>pls enter </source>
        <translation>请输入</translation>
    </message>
    <message>
        <source>pls </source>
        <translation>请</translation>
    </message>
</context>
<context>
    <name>WirelessPage</name>
    <message>
        <source>Wireless End</source>
        <extracomment>Label before the two choices: wireless LAN on or off</extracomment>
        <translation>无线网络</translation>
    </message>
    <message>
        <source>Wireless LAN active</source>
        <translation>无线网络已启用</translation>
    </message>
    <message>
        <source>Active</source>
        <extracomment>Wireless LAN switched on</extracomment>
        <translation>启用</translation>
    </message>
    <message>
        <source>Wireless LAN disabled</source>
        <translation>无线网络已禁用</translation>
    </message>
    <message>
        <source>Disable</source>
        <extracomment>Wireless LAN switched off</extracomment>
        <translation>禁用</translation>
    </message>
    <message>
        <source>&amp;Wireless Network ID(SSID)</source>
        <translation>无线网络 ID（SSID）(&amp;W)</translation>
    </message>
    <message>
        <source>Wireless network name (SSID)</source>
        <translation>无线网络名称（SSID）</translation>
    </message>
    <message>
        <source>Wireless &amp;Model</source>
        <translation>网络模式(&amp;M)</translation>
    </message>
    <message>
        <source>Wireless network model</source>
        <translation>无线网络模式</translation>
    </message>
    <message>
        <source>Infrastructrue Model</source>
        <translation>基础结构模式</translation>
    </message>
    <message>
        <source>Ad-hoc Model</source>
        <translation>点对点模式</translation>
    </message>
    <message>
        <source>&amp;Authentication Type</source>
        <translation>认证类型(&amp;A)</translation>
    </message>
    <message>
        <source>Wireless authentication type</source>
        <translation>无线网络认证类型</translation>
    </message>
    <message>
        <source>&amp;Encrypt Type</source>
        <translation>加密类型(&amp;E)</translation>
    </message>
    <message>
        <source>Wireless encryption</source>
        <translation>无线网络加密</translation>
    </message>
    <message>
        <source>WEP</source>
        <translation>WEP</translation>
    </message>
    <message>
        <source>Password &amp;Length</source>
        <translation>密码长度(&amp;L)</translation>
    </message>
    <message>
        <source>WEP key format</source>
        <translation>WEP 密钥格式</translation>
    </message>
    <message>
        <source>64-bit(104+24)-10 hexadecimal digits</source>
        <translation>64 位（104+24）- 10 个十六进制数字</translation>
    </message>
    <message>
        <source>128-bit(104+24)-26 hexadecimal digits</source>
        <translation>128 位（104+24）- 26 个十六进制数字</translation>
    </message>
    <message>
        <source>64-bit(40+24)-5 ASCII characters</source>
        <translation>64 位（40+24）- 5 个 ASCII 字符</translation>
    </message>
    <message>
        <source>128-bit(104+24)-13 ASCII characters</source>
        <translation>128 位（104+24）- 13 个 ASCII 字符</translation>
    </message>
    <message>
        <source>Use WEP key 1</source>
        <translation>使用 WEP 密钥 1</translation>
    </message>
    <message>
        <source>Password &amp;1</source>
        <translation>密码 &amp;1</translation>
    </message>
    <message>
        <source>WEP key 1</source>
        <translation>WEP 密钥 1</translation>
    </message>
    <message>
        <source>Use WEP key 2</source>
        <translation>使用 WEP 密钥 2</translation>
    </message>
    <message>
        <source>password &amp;2</source>
        <translation>密码 &amp;2</translation>
    </message>
    <message>
        <source>WEP key 2</source>
        <translation>WEP 密钥 2</translation>
    </message>
    <message>
        <source>Use WEP key 3</source>
        <translation>使用 WEP 密钥 3</translation>
    </message>
    <message>
        <source>Password &amp;3</source>
        <translation>密码 &amp;3</translation>
    </message>
    <message>
        <source>WEP key 3</source>
        <translation>WEP 密钥 3</translation>
    </message>
    <message>
        <source>Use WEP key 4</source>
        <translation>使用 WEP 密钥 4</translation>
    </message>
    <message>
        <source>Password &amp;4</source>
        <translation>密码 &amp;4</translation>
    </message>
    <message>
        <source>WEP key 4</source>
        <translation>WEP 密钥 4</translation>
    </message>
    <message>
        <source>WPA</source>
        <translation>WPA</translation>
    </message>
    <message>
        <source>&amp;Password </source>
        <translation>密码(&amp;P) </translation>
    </message>
    <message>
        <source>WPA passphrase</source>
        <translation>WPA 密码</translation>
    </message>
    <message>
        <source>Pls 8 and 64 characters long for ASCII
or 8 and 64 characters(0-9,a-f,A-F) for hex</source>
        <translation>ASCII 格式请输入 8 到 64 个字符，
十六进制格式请输入 8 到 64 个字符（0-9、a-f、A-F）</translation>
    </message>
    <message>
        <source>Connect IPConfig</source>
        <translation>连接设置</translation>
    </message>
    <message>
        <source>Set the wireless options over TCP/IP</source>
        <translation>通过 TCP/IP 设置无线选项</translation>
    </message>
    <message>
        <source>TC/IP</source>
        <translation>TCP/IP</translation>
    </message>
    <message>
        <source>Set the wireless options over a serial line (RS232)</source>
        <translation>通过串行线路（RS232）设置无线选项</translation>
    </message>
    <message>
        <source>RS232</source>
        <translation>RS232</translation>
    </message>
    <message>
        <source>&amp;IP</source>
        <translation>&amp;IP</translation>
    </message>
    <message>
        <source>Device IP address for the wireless settings</source>
        <translation>用于无线设置的设备 IP 地址</translation>
    </message>
    <message>
        <source>P&amp;ort</source>
        <translation>端口(&amp;O)</translation>
    </message>
    <message>
        <source>Device TCP port for the wireless settings</source>
        <translation>用于无线设置的设备 TCP 端口</translation>
    </message>
    <message>
        <source>&amp;DeviceID</source>
        <translation>设备号(&amp;D)</translation>
    </message>
    <message>
        <source>Device number for the wireless settings</source>
        <translation>用于无线设置的设备号</translation>
    </message>
    <message>
        <source>&amp;COMPort</source>
        <translation>串口(&amp;C)</translation>
    </message>
    <message>
        <source>Serial port name prefix for the wireless settings</source>
        <translation>用于无线设置的串口名称前缀</translation>
    </message>
    <message>
        <source>Serial port number for the wireless settings</source>
        <translation>用于无线设置的串口号</translation>
    </message>
    <message>
        <source>&amp;Baud rate</source>
        <translation>波特率(&amp;B)</translation>
    </message>
    <message>
        <source>Serial baud rate for the wireless settings</source>
        <translation>用于无线设置的串口波特率</translation>
    </message>
    <message>
        <source>Wireless IP address settings</source>
        <translation>无线 IP 地址设置</translation>
    </message>
    <message>
        <source>IPConfig</source>
        <translation>IP 配置</translation>
    </message>
    <message>
        <source>Set the wireless options on the device</source>
        <translation>将无线选项写入设备</translation>
    </message>
    <message>
        <source>Set</source>
        <extracomment>Button: writes the page&apos;s wireless options to the device</extracomment>
        <translation>设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Set successfully!</source>
        <translation>设置成功！</translation>
    </message>
    <message>
        <source>Set fali!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>password %1</source>
        <translation>密码 %1</translation>
    </message>
    <message>
        <source>Password %1</source>
        <translation>密码 %1</translation>
    </message>
    <message>
        <source> can not less %1 </source>
        <translation> 不能少于 %1 个字符</translation>
    </message>
    <message>
        <source>can not less %1 </source>
        <translation>不能少于 %1 个字符</translation>
    </message>
</context>
<context>
    <name>app::BatchProgressStrip</name>
    <message>
        <source>Stop writing the options</source>
        <translation>停止写入选项</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>The option being written or read</source>
        <translation>正在写入或读取的选项</translation>
    </message>
    <message>
        <source>Writing %1 of %2: %3</source>
        <translation>正在写入 %1/%2：%3</translation>
    </message>
    <message>
        <source>Reading %1 of %2: %3</source>
        <translation>正在读取 %1/%2：%3</translation>
    </message>
</context>
<context>
    <name>app::TLinkset</name>
    <message>
        <source>Why the last device action failed</source>
        <translation>上次设备操作失败的原因</translation>
    </message>
</context>
<context>
    <name>quillon-cli</name>
    <message>
        <source>keys: unknown argument &apos;%1&apos;</source>
        <translation>keys：未知参数“%1”</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>未指定命令</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>未知命令“%1”</translation>
    </message>
    <message>
        <source>--device-number needs a number from 0 to 65535</source>
        <translation>--device-number 需要 0 到 65535 之间的数字</translation>
    </message>
    <message>
        <source>--json takes no value</source>
        <translation>--json 不接受值</translation>
    </message>
    <message>
        <source>--wait needs a number of seconds from 1 to 86400</source>
        <translation>--wait 需要 1 到 86400 之间的秒数</translation>
    </message>
    <message>
        <source>--show-secrets takes no value</source>
        <translation>--show-secrets 不接受值</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for read</source>
        <translation>read 不支持选项“%1”</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>%1 given twice</source>
        <translation>%1 指定了两次</translation>
    </message>
    <message>
        <source>--check takes no value</source>
        <translation>--check 不接受值</translation>
    </message>
    <message>
        <source>--merge takes no value</source>
        <translation>--merge 不接受值</translation>
    </message>
    <message>
        <source>--diff takes no value</source>
        <translation>--diff 不接受值</translation>
    </message>
    <message>
        <source>--verify takes a number of seconds from 1 to 86400</source>
        <translation>--verify 接受 1 到 86400 之间的秒数</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for %2</source>
        <translation>%2 不支持选项“%1”</translation>
    </message>
    <message>
        <source>read needs exactly one DEVICE</source>
        <translation>read 需要且只需要一个 DEVICE</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>多余的参数“%1”</translation>
    </message>
    <message>
        <source>apply needs --profile FILE (or - for JSON on standard input)</source>
        <translation>apply 需要 --profile FILE（或用 - 表示从标准输入读取 JSON）</translation>
    </message>
    <message>
        <source>apply needs either --device DEVICE or --inventory FILE</source>
        <translation>apply 需要 --device DEVICE 或 --inventory FILE 之一</translation>
    </message>
    <message>
        <source>the profile and the inventory cannot both come from standard input</source>
        <translation>配置文件和设备清单不能同时来自标准输入</translation>
    </message>
    <message>
        <source>--port needs a TCP port from 1 to 65535</source>
        <translation>--port 需要 1 到 65535 之间的 TCP 端口</translation>
    </message>
    <message>
        <source>--jobs needs a whole number from 1 to 100000</source>
        <translation>--jobs 需要 1 到 100000 之间的整数</translation>
    </message>
    <message>
        <source>--timeout-ms needs a number of milliseconds from 1 to %1</source>
        <translation>--timeout-ms 需要 1 到 %1 之间的毫秒数</translation>
    </message>
    <message>
        <source>--max-addresses needs a whole number from 1 to 4294967296</source>
        <translation>--max-addresses 需要 1 到 4294967296 之间的整数</translation>
    </message>
    <message>
        <source>--csv needs a file name</source>
        <translation>--csv 需要一个文件名</translation>
    </message>
    <message>
        <source>--csv given twice</source>
        <translation>--csv 指定了两次</translation>
    </message>
    <message>
        <source>--baud needs standard rates from 1200 to 921600, separated by commas</source>
        <translation>--baud 需要 1200 到 921600 之间的标准波特率，以逗号分隔</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for discover</source>
        <translation>discover 不支持选项“%1”</translation>
    </message>
    <message>
        <source>discover needs at least one TARGET</source>
        <translation>discover 至少需要一个 TARGET</translation>
    </message>
    <message>
        <source>the targets hold %1 addresses, more than %2: give --max-addresses %1 to search them all</source>
        <translation>目标共含 %1 个地址，超过 %2 个：如需全部搜索，请指定 --max-addresses %1</translation>
    </message>
    <message>
        <source>restore needs either --device DEVICE or --inventory FILE</source>
        <translation>restore 需要 --device DEVICE 或 --inventory FILE 之一</translation>
    </message>
    <message>
        <source>restore reads its inventory from a file, not from &apos;-&apos;</source>
        <translation>restore 从文件读取设备清单，不能用“-”</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for history</source>
        <translation>history 不支持选项“%1”</translation>
    </message>
    <message>
        <source>history needs exactly one DEVICE</source>
        <translation>history 需要且只需要一个 DEVICE</translation>
    </message>
    <message>
        <source>Usage:
  quillon-cli read DEVICE [--device-number N] [--json] [--show-secrets]
                  [--wait SECONDS]
  quillon-cli apply --profile FILE|- (--device DEVICE | --inventory FILE|-)
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--merge] [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli history DEVICE [--device-number N] [--json | --stored]
  quillon-cli restore (--device DEVICE | --inventory FILE) [--entry N]
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli discover TARGET... [--port N] [--device-number N] [--jobs N]
                    [--timeout-ms N] [--json] [--csv FILE] [--max-addresses N]
                    [--baud RATE[,RATE...]]
  quillon-cli keys [--json]
  quillon-cli --help | --version | -V
DEVICE is HOST[:PORT] (port 4370 by default), comN[:BAUD] or /dev/PATH[:BAUD]
(baud 57600 by default). TARGET is an IPv4 address, a CIDR range (10.20.0.0/24),
a range (10.20.0.10-10.20.0.60), serial (every serial port), comN or a device path.
See quillon-cli(1).
</source>
        <translation>用法：
  quillon-cli read DEVICE [--device-number N] [--json] [--show-secrets]
                  [--wait SECONDS]
  quillon-cli apply --profile FILE|- (--device DEVICE | --inventory FILE|-)
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--merge] [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli history DEVICE [--device-number N] [--json | --stored]
  quillon-cli restore (--device DEVICE | --inventory FILE) [--entry N]
                    [--device-number N] [--check] [--diff] [--jobs N]
                    [--report FILE] [--json] [--verify [SECONDS]]
                    [--wait SECONDS] [--history-keep N | --no-history]
  quillon-cli discover TARGET... [--port N] [--device-number N] [--jobs N]
                    [--timeout-ms N] [--json] [--csv FILE] [--max-addresses N]
                    [--baud RATE[,RATE...]]
  quillon-cli keys [--json]
  quillon-cli --help | --version | -V
DEVICE 为 HOST[:PORT]（默认端口 4370）、comN[:BAUD] 或 /dev/PATH[:BAUD]
（默认波特率 57600）。TARGET 为 IPv4 地址、CIDR 范围（10.20.0.0/24）、
地址区间（10.20.0.10-10.20.0.60）、serial（所有串口）、comN 或设备路径。
参见 quillon-cli(1)。
</translation>
    </message>
    <message>
        <source>--no-history takes no value</source>
        <translation>--no-history 不接受值</translation>
    </message>
    <message>
        <source>--jobs needs a whole number from 1 to %1</source>
        <translation>--jobs 需要 1 到 %1 之间的整数</translation>
    </message>
    <message>
        <source>--history-keep needs a whole number from 1 to %1</source>
        <translation>--history-keep 需要 1 到 %1 之间的整数</translation>
    </message>
    <message>
        <source>--entry needs an entry number from 1 to %1 (1 is the newest)</source>
        <translation>--entry 需要 1 到 %1 之间的条目编号（1 为最新）</translation>
    </message>
</context>
</TS>

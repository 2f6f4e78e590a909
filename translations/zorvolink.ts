<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name></name>
    <message id="SWidh">
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SGaramei">
        <source>Pattern name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Caption">
        <source>ZORVO LINK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.RemoteCaption">
        <source>ZORVO Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnRemoteMode">
        <source>Remote Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnRemoteMode.Hint">
        <source>Machine remote mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnSendMode">
        <source>Pattern Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnSendMode.Hint">
        <source>Pattern send mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnOpen">
        <source>Pattern Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnOpen.Hint">
        <source>Open pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnPrint">
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnPrint.Hint">
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnSaveAs">
        <source>SaveAs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnSaveAs.Hint">
        <source>Save pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnPatternSend">
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnPatternSend.Hint">
        <source>Send pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnFrameCheck">
        <source>FrameCheck</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnFrameCheck.Hint">
        <source>Frame check</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnNeedle">
        <source>Needle</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnNeedle.Hint">
        <source>Needle select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnScale">
        <source>Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnScale.Hint">
        <source>Design adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnRepeat">
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnRepeat.Hint">
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnFrmout">
        <source>Frmout</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnFrmout.Hint">
        <source>Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnOffset">
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnOffset.Hint">
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnBackColor">
        <source>BackColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnBackColor.Hint">
        <source>change Cloth Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnJumpLine">
        <source>JumpLine</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnJumpLine.Hint">
        <source>Show jump line</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnNdlDown">
        <source>NeedleDown</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnNdlDown.Hint">
        <source>Show needle down point</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnDotSize">
        <source>DotSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnDotSize.Hint">
        <source>Dot size</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnZoomin">
        <source>ZoomIn</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnZoomin.Hint">
        <source>Zoom in</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnZoomout">
        <source>ZoomOut</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnZoomout.Hint">
        <source>Zoom out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnEach">
        <source>Each</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnEach.Hint">
        <source>Show color change block</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnEdit">
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnEdit.Hint">
        <source>Simple Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.File1">
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.PatternOpen1">
        <source>Pattern &amp;open</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Close1">
        <source>Pattern &amp;close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Revert1">
        <source>Edit &amp;revert</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Saveas1">
        <source>&amp;Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.N232setting1">
        <source>&amp;Port setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Setting3">
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Print2">
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Printersetup2">
        <source>Printer set&amp;up</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Language1">
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.English2">
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Japanese2">
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Tooloption1">
        <source>&amp;Tool option</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Exit3">
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.View1">
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.ZoomIn1">
        <source>Zoom &amp;in</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.ZoomOut1">
        <source>Zoom &amp;out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Easyedit2">
        <source>&amp;Edit panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.mPattern">
        <source>Para&amp;meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.sNeedle">
        <source>&amp;Needle selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.sScale">
        <source>&amp;Design adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.sRepeat">
        <source>&amp;Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.sFrameout">
        <source>&amp;Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.sOffset">
        <source>&amp;Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.PatternSend">
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Send">
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.FrameCheckSend">
        <source>&amp;Frame check(Send)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.EasyEdit1">
        <source>Simple&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.PRoduct1">
        <source>P&amp;roduction</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Window1">
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.TileVertical1">
        <source>Tile &amp;vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.TileHrizontal1">
        <source>Tile &amp;horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Cascade1">
        <source>&amp;Cascade</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.ArrangeIcons1">
        <source>Arrange &amp;icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Help1">
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Help2">
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Version1">
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.DesignInformation">
        <source>Design information</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.pnlIndicator.Hint">
        <source>Setting indicator</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.pnlReceive">
        <source>USB</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.btnCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.PatternNotFound">
        <source>Pattern is not found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SUSBnotReady">
        <source>USB is not ready. Re-turn on ZorvoLink after connect the USB cable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TexportMessageForm.Caption">
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TexportMessageForm.Label1">
        <source>Open pattern of monogram</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError0">
        <source>Default error</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError1">
        <source>Circuit board</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError2">
        <source>Power source</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError4">
        <source>System memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError15">
        <source>Inverter trip</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError16">
        <source>Alarm X unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError17">
        <source>Alarm Y unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError18">
        <source>Main shaft</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError20">
        <source>Needle detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError21">
        <source>Needle move</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError22">
        <source>Needle move</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError24">
        <source>Needle center</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError25">
        <source>Needle over</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError26">
        <source>Needle differ</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError30">
        <source>Slow mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError50">
        <source>C point</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError51">
        <source>L sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError52">
        <source>C sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError55">
        <source>Take-up cover</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError60">
        <source>X limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError61">
        <source>Y limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError64">
        <source>X Center sens</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError65">
        <source>Y Center sens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError66">
        <source>Frame drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError70">
        <source>Safety sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError90">
        <source>Miss reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError91">
        <source>No send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError102">
        <source>Tape set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError103">
        <source>Data format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError104">
        <source>Miss function</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError105">
        <source>Dual function</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError106">
        <source>No function</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError108">
        <source>Improper read</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError110">
        <source>Memory full</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError111">
        <source>Change over</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError112">
        <source>Data error</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError114">
        <source>Id over</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError116">
        <source>Not found Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError118">
        <source>Trace data over</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError120">
        <source>Memory error</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError130">
        <source>Reader device error</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError131">
        <source>Reader device not ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError132">
        <source>Write protect</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError133">
        <source>Bad device</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError134">
        <source>Reader unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError140">
        <source>Entry over</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError141">
        <source>Not found name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError142">
        <source>Device is full</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError143">
        <source>Multi name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError190">
        <source>Cut blade</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError193">
        <source>Catcher</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError200">
        <source>Font data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError201">
        <source>Transmit font</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError202">
        <source>Install font</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError203">
        <source>Install data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError210">
        <source>Servo serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError211">
        <source>Abs.data error</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError212">
        <source>Servo battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError213">
        <source>Servo encoder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError214">
        <source>Machine origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError215">
        <source>Frame drive error</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError220">
        <source>Calender Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError221">
        <source>Battery Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SError222">
        <source>Calender Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SErrorOther">
        <source>undefinition</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="S0Insert">
        <source>Are you sure insert null stitch ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SAbortedMachine">
        <source>aborted by EMB.machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SAlreadyDefind">
        <source>This combination has already been defind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SAlreadyDefindIP">
        <source>IP Address has already been defind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SAlreadyDefindName">
        <source>Name has already been defind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SAtentionMove">
        <source>Attention! Frame will move.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SChangeIPaddress">
        <source>Please change IP address of the PC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SChanges">
        <source>Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SCopySure">
        <source>Copy. Sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SCorrectPatternData">
        <source>Data are to input from -12.1 to 12.1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SDataExist">
        <source>Data do not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SDataInput">
        <source>Please input size of frame.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SDateTime">
        <source>Date Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SDetail">
        <source>detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SDeviceNotReady">
        <source>The device is not ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SDriveFull">
        <source>distination drive is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFileAlreadyExists">
        <source>Pattern Name already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFileDelete">
        <source>Sure? Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFileSvcContents">
        <source>Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFuncDeleteOK">
        <source>Are you sure delete stitch ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SHaba">
        <source>     Width    :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SHarisuu">
        <source>     Stitches :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SHeight">
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SIP">
        <source>IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SIPandName">
        <source>IP address &amp; Machine name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SInputLetter">
        <source>Please input letter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SIrokaesuu">
        <source>     Color    :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SLogIn">
        <source>Log-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SLogOut">
        <source>Log-out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SLogTitle">
        <source>Log message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SMachineBusy">
        <source>Machine is busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SMachineDataFalse">
        <source>No receiving data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SMachineIsMenu">
        <source>Machine is &quot;MENU&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SMachineName">
        <source>Machine name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SMachineNotReady">
        <source>Machine is not ready!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SMediaNotReady">
        <source>Cancel write protection, and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SMessage">
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNoData">
        <source>No data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNoEditCloseOk">
        <source>This pattern is edited. Do you overwrite this pattern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNoPicture">
        <source>No picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNoPintureData">
        <source>No picture data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNonConnect">
        <source>No connection!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNotFindHosts">
        <source>HOSTS File is not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNotGetData">
        <source>It could not get data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNotGetDataTryAgain">
        <source>It could not get data.Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNotOpen">
        <source>Pattern is not open!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SOverRange">
        <source> over range!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPatternAlreadyOpen">
        <source>Pattern has already been opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPatternNotFound">
        <source>Pattern is not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPleaseInputData">
        <source>Please input data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPleaseSelect">
        <source>Please select file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPleaseSelectMachine">
        <source>Please select Machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPort">
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SProgramReset">
        <source>Please restart this program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SReadOnlyNotFound">
        <source>Read only or Cannot create file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SReleaseError">
        <source>Release. Error message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SRevert1Click">
        <source>Lose all changes since your save ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SSaveChangePattern1">
        <source>Do you save </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SSaveFDFullError">
        <source>The disk in the destination drive is full !</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SSavezv1ptntmp">
        <source>You save information file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SSavezv1ptntmpHead">
        <source>Save information file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SStichend">
        <source>end</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SStichjump">
        <source>jump</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SStitchEdit">
        <source>Stitch delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SStitchchg">
        <source>chg</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SStitches">
        <source>Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SSure">
        <source>Sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SSureChange">
        <source>Sure? Data Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STakasa">
        <source>     Height   :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STerminateEdit">
        <source>Editing is finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STitleError">
        <source>ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STitleInformation">
        <source>INFORMATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STitleWarning">
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STitleZero">
        <source>Insert null stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleHead">
        <source>Head</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleOperatingRate">
        <source>Operating rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleProduct16hours">
        <source>Product/16hrs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleProduct8hours">
        <source>Product./8hrs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleProducthour">
        <source>Product./hr</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleProduction">
        <source>Production</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleProductionData">
        <source>Production Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleRunningTime">
        <source>Running time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleStillTime">
        <source>Still-time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STytleThreadbreak">
        <source>Thread-break</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFileNoExist">
        <source>This file no exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFilterExportFiles">
        <source>Zorvo Embroidery(*.tap)|*.tap|Tajima DST Files(*.dst)|*.dst</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFilterInportFiles">
        <source>Zorvo Embroidery(*.tap)|*.tap|Tajima DST Files(*.dst)|*.dst|DOS Expanded Files(*.exp)|*.exp|Zorvo Home(*.epl)|*.epl</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STitleFileSaveAs">
        <source>File Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SWarnigFileChange">
        <source>This file changed. Do you want to save this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SWarnigFileExist">
        <source>This file already exist. Do you replace it in this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFilterFontFiles">
        <source>Zorvo Monogram Font(*.mnf)|*.mnf</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFilterMonograFiles">
        <source>Zorvo Monogram File(*.mnm)|*.mnm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFilterOpenFiles">
        <source>Arrange Files(*.ear)|*.ear</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFilterSaveFiles">
        <source>Arrange Files(*.ear)|*.ear</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PagePrinting.NotStarted">
        <source>The printer could not start the page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PagePrinting.NotDrawn">
        <source>The page could not be drawn.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PagePrinting.NotTaken">
        <source>The printer did not take the page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.Caption">
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.rgpFunction">
        <source>Function</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.rgpFunction.Hint">
        <source>Select function</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.ColorChange">
        <source>Color Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.Jump">
        <source>Jump</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.End">
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.Stitch">
        <source>Stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.StitchData">
        <source>Stitch data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.StitchData.Hint">
        <source>Input stitch data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.X">
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.Y">
        <source>Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.btnFuncEditOk">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgFunctionEdit2.btnFuncEditCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgChangeBackColor.Caption">
        <source>ChangeClothColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgChangeBackColor.Before">
        <source>Before</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgChangeBackColor.After">
        <source>After</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgChangeBackColor.btnOk">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgChangeBackColor.btnCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SComplete">
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNotSendSetting">
        <source>It was unable to send a setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SConnectCutOff">
        <source>A connection is cut off!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STimeOut">
        <source>Communication has been interrupted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SBreakOff">
        <source>Break off</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SUsedCommPort">
        <source>COM port has already been used with others.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PatternWindow.SSaveQuestion">
        <source>Do you save </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PatternWindow.ChangeCaption">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PatternWindow.InsertCaption">
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PatternWindow.SEditNotAllowed">
        <source>This pattern cannot be edited.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PatternWindow.SEditNoRecord">
        <source>There is no stitch to edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PatternWindow.SEditNeedleTableFull">
        <source>The needle table holds 250 color changes. No color change can be added or removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="PatternWindow.SEditingFinished">
        <source>Editing is finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Caption">
        <source>Open design</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.ckbxPreview">
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.pbxPreview.Hint">
        <source>Preview area</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.dcbxDrive.Hint">
        <source>Change disk drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.dlbxFolder.Hint">
        <source>Cange folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.flbxFileList.Hint">
        <source>Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Splitter1.Hint">
        <source>Splitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.edOpenFileName.Hint">
        <source>Pattern name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Colors">
        <source>Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.gbEtcFunc">
        <source>etc.func</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.cbEtcFunc">
        <source>read / write</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.btnOpenOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.btnOpenCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.btnOpenCancel.Hint">
        <source>Without load</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.rgDataFormat">
        <source>Data format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.rgDataFormat.Hint">
        <source>Data format select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Auto">
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Zorvo">
        <source>Zorvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Brd">
        <source>Brd</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Zsk">
        <source>Zsk</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.fcbxFileFilter.Hint">
        <source>Disk format select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileOpen.Label4">
        <source>Disk format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNotAccessible">
        <source>is not accessible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SNowEditing">
        <source>Now is editing pattern! Please save pattern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TprogForm.Caption">
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TprogForm.btnCansel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.Caption">
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.rgType">
        <source>Machine type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.TwoWay">
        <source>Compatible with ZORVO Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.Past">
        <source>Incompatible with ZORVO Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.gbNeedleType">
        <source>Number of Needle</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.rgCommunication">
        <source>Communication</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.rgBorer">
        <source>Borer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.Borer">
        <source>Borer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.NoBorer">
        <source>No Borer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.rgConnectMode">
        <source>Connection mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.Single">
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.Multi">
        <source>Multi</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.EntryMachineList">
        <source>Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.btnModSetOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmModeSetting.btnModeSetCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SUSBcablePull">
        <source>Remove a cable after you finished this software.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ComPortName.WriteFailed">
        <source>The machine names could not be saved in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TCom_Setting.Caption">
        <source>Select send port</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TCom_Setting.PortLabel">
        <source>Port(COM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TCom_Setting.BaudLabel">
        <source>Baudrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TCom_Setting.OK">
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TCom_Setting.Cancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TCom_Setting.ListEdit">
        <source>Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TCom_Setting.machine_name">
        <source>Machine Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.Caption">
        <source>Port Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.portRadioGroup">
        <source>Port No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.Port1">
        <source>Port 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.Port2">
        <source>Port 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.baudRadioGroup">
        <source>Baud rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.SerialPort">
        <source>Serial port</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.Speed">
        <source>Communicate Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.btnCommSetOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TcommSettingForm.btnCommSetCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFromNowOn.Caption">
        <source>Communication select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFromNowOn.rgCommuniSel">
        <source>Communication select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFromNowOn.btnOk">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFromNowOn.cbFronOnNow">
        <source>From now on, this Tip won&apos;t be done</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFromNowOn.Label1">
        <source>It can be set up with Options Menu later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.edFrmoutX.Hint">
        <source>Input X distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.edFrmoutY.Hint">
        <source>Input Y distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.btnSendFrmout">
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Caption">
        <source>Remote main</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbFrmMove">
        <source>MoveMode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbFrmMove.Hint">
        <source>Frame operate mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbOperate">
        <source>OperateMode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbOperate.Hint">
        <source>Setting mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbGetSpeed">
        <source>SpeedMode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbGetSpeed.Hint">
        <source>Speed or Stitches display mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbPatternList">
        <source>PatternList</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbPatternList.Hint">
        <source>Pattern select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteNeedle">
        <source>Needle</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteNeedle.Hint">
        <source>Needle select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteAdjust">
        <source>Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteAdjust.Hint">
        <source>Adjustment</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteRepeat">
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteRepeat.Hint">
        <source>Repeat setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteOffset">
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteOffset.Hint">
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteFrameout">
        <source>Frameout</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteFrameout.Hint">
        <source>Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteOriginSet">
        <source>OriginSet</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteOriginSet.Hint">
        <source>Auto Origin setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteLocal">
        <source>Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteLocal.Hint">
        <source>Position setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteDirect">
        <source>Direct</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteDirect.Hint">
        <source>Direct frame move</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteCreate">
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteCreate.Hint">
        <source>Embroidery setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbSpeedDisp">
        <source>SpeedShow</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbSpeedDisp.Hint">
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbStitchesDisp">
        <source>StitchesShow</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbStitchesDisp.Hint">
        <source>Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbLetterEmb">
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbLetterEmb.Hint">
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Prog1">
        <source>&amp;Prog</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Pattern1">
        <source>&amp;Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Needle1">
        <source>&amp;Needle</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Adjust1">
        <source>&amp;Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Repeat1">
        <source>&amp;Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Offset1">
        <source>&amp;Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Frameout1">
        <source>&amp;Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Func1">
        <source>&amp;Func</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Locate1">
        <source>&amp;Locate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Direct1">
        <source>&amp;Direct</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Create1">
        <source>&amp;Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Origin1">
        <source>&amp;Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.View1">
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Speed1">
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Stitches1">
        <source>Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Production1">
        <source>Pro&amp;duction</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Letter1">
        <source>&amp;Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdNeedleLeft.Hint">
        <source>Needle move left</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdNeedleRight.Hint">
        <source>Needle move right</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.redNeedle.Hint">
        <source>Needle number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdBack01.Hint">
        <source>Frame back</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdBack10.Hint">
        <source>Frame back</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdForwardStop.Hint">
        <source>Forward  stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdForward10.Hint">
        <source>Frame forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdForward01.Hint">
        <source>Frame forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdPosition.Hint">
        <source>Position return</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdOrigin.Hint">
        <source>Return frame to origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdTop.Hint">
        <source>Design top</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdRemoteClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdRemoteClose.Hint">
        <source>Finish remote mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.edPatternName.Hint">
        <source>Pattern name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.lblId">
        <source> ID    </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.lblName">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.lblStitches">
        <source>Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.edSpeed.Hint">
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.edStitches.Hint">
        <source>Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.redSpeed.Hint">
        <source>Speed r.p.m.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.redStitches.Hint">
        <source>New stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdLock.Hint">
        <source>Button lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdLockOff.Hint">
        <source>Button lock </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPosition">
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SOrigin">
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.pnlTopIndi">
        <source>TOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.pnlFrmoutIndi">
        <source>FRAME OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.pnlWideCapModeIndi">
        <source>WIDE CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.pnlNormalCapModeIndi">
        <source>CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.pnlConvertCapIndi">
        <source>CONVERT CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOffset.edOfsX.Hint">
        <source>Input X distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.gbScale">
        <source>Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.btnScaleReset">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.lbScaleRange">
        <source>50 - 200%</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.gbAngle">
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.btnAngleReset">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.lbAngleRange">
        <source>-359 - +359degree</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.gbWidth">
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.btnWidthReset">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.lbWidthRange">
        <source>-1.0 - +1.0mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.gbConvert">
        <source>Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.btnConvertReset">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.gbPiece">
        <source>Piece</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.btnPieceReset">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.lbPieceRange">
        <source>1 - 30piece</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.gbSpace">
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.Button3">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.lbSpaceRange">
        <source>-999.9 - +999.9mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.gbPriority">
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.Button1">
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.Caption">
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.btnRepeatOk">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRepeatForm.btnRepeatCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.Caption">
        <source>Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.btnAdjustOK">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TScaleForm.btnAdjustCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.Caption">
        <source>FRMOUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.lbFrmout.Hint">
        <source>Input Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.cbFrmoutSet">
        <source>Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.cbFrmoutSet.Hint">
        <source>Frame out set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.btnFrmoutOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.btnFrmoutCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOffset.Caption">
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOffset.btnOffsetReset">
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOffset.btnOffsetOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOffset.btnOffsetCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOffset.lbOffsetRange">
        <source>-999.9 - +999.9mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.Caption">
        <source>Needle selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.pnlNeedle.Hint">
        <source>Needle number &amp; color</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.lblNeedle">
        <source>Needle number.  Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.spdbtnColorSetting.Hint">
        <source>Open color pallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.btnColorOk">
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.btnColorOk.Hint">
        <source>Close palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.lbColorChange.Hint">
        <source>Input needle number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.rgpSpeedChange">
        <source>SpeedChange</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.cbStopSet">
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.cbStopSet.Hint">
        <source>Set Color change stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.cbBorerSet">
        <source>Borer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.cbBorerSet.Hint">
        <source>Set Boreor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.btnNeedleReset">
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.btnNeedleReset.Hint">
        <source>All needle Number zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.btnNeedleOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.btnNeedleCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.Caption">
        <source>Production</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.spbCsvSave">
        <source>Save(CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.spbProductPrint">
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.spbProductPrinterSetup">
        <source>Printer setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.spbProductReset">
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.edProductClock">
        <source>Clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.btnProductClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.Minutes">
        <source>min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmProduct.CsvSave">
        <source>Save (csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.dlgFileSave">
        <source>Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.gbxSearch">
        <source>Data search</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnSearchLeft.Hint">
        <source>Before</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbtnSearchNext.Hint">
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.lblStitch">
        <source>Stitch :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.lblFunction">
        <source>F :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.lblThreadX">
        <source>X :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.lblThreadY">
        <source>Y :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.rgpSearchData">
        <source>Method</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.rgpSearchData.Hint">
        <source>Search method</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.rgpSearchData.Change">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.rgpSearchData.Jump">
        <source>Jump</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.rgpSearchData.StartEnd">
        <source>Start /End</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.lblEditFunction">
        <source>Function</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbChange">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbChange.Hint">
        <source>Function change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbInsert">
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbInsert.Hint">
        <source>Function insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbDelete">
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbDelete.Hint">
        <source>Function delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbNull">
        <source>Null</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.spbNull.Hint">
        <source>Insert null stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.btnEditReturn">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.btnEditReturn.Hint">
        <source>Close simple edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Change1">
        <source>Change(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Insert1">
        <source>Insert(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Delete1">
        <source>Delete(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Null1">
        <source>Null(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCustom.Caption">
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCustom.rgpClassSelect">
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCustom.btnEntryOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCustom.btnEntryCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgCapSizeInput.Caption">
        <source>Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgCapSizeInput.Label1">
        <source>Size Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgCapSizeInput.Label2">
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgCapSizeInput.OKBtn">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgCapSizeInput.CancelBtn">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.SOutOfRange">
        <source>Out of range!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SUseMachineFrameCheck">
        <source>Use a Frame check function on the Embroidery machine side in the case of this model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SPatDataSend">
        <source>Current pattern data will be sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SReTurnOnMachineLink">
        <source>Re-turn on ZORVOLink after having re-turned on machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.Caption">
        <source>FrameCheck</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.tabRround">
        <source>R-Round</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.tabRsquare">
        <source>R-Square</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.tabTround">
        <source>T-Round</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.tabTsquare">
        <source>T-Square</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.tabCap">
        <source>Cap</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.tabUser">
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.bbtnEntry">
        <source>Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.moveUp.Hint">
        <source>View Point to up</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.moveDown.Hint">
        <source>View point to down</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.moveLeft.Hint">
        <source>View point to left</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.moveRight.Hint">
        <source>View point to right</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.btnFrameToCeneter">
        <source>Centering</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.btnSendMovingData">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.btnFrameCheckClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.gbMoveValue">
        <source>Move Value(mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.lbXaxis">
        <source>Xaxis :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TFrameCheck.lbYaxis">
        <source>Yaxis :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbThreadBreakBack.Link">
        <source> 4.Thread break back</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.Caption">
        <source>Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.bbtnPatternSelect">
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.bbtnPatternDelete">
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.bbtnPatternDelete.Hint">
        <source>Pattern delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.bbtnPatternRename">
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.bbtnPatternRename.Hint">
        <source>Pattern rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.btnPatternListClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.lvPatternList.ID">
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.lvPatternList.Name">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.lvPatternList.Stitches">
        <source>Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.SSelectDelete">
        <source>Can not delete to Select Pattern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRemoteRepeatForm.Caption">
        <source>Remote Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRemoteRepeatForm.btnRemoteRepeatSet">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TRemoteRepeatForm.btnRemoteRepeatReturn">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.Caption">
        <source>DIRECT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.pnlDirectSth">
        <source>Stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.lblDirectSth">
        <source>Stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.lblDirectSth.Hint">
        <source>Input stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.pnlDirectChg">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.lblDirectChg">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.lblDirectChg.Hint">
        <source>Input Color change number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.btnMethod1">
        <source>Method 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.btnMethod1.Hint">
        <source>select method1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.btnMethod2">
        <source>Method 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.btnMethod2.Hint">
        <source>select method2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.btnDirectGo">
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.btnDirectGo.Hint">
        <source>Frame move</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdirectForm.btnDirectClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbThreadBreakBack">
        <source> 4.Tｈread break back</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbAllHeadMending">
        <source>23.All head mending</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbSlowMendOut">
        <source>24.Slow(Mend out)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbAutoThreadCut">
        <source> 8.Auto thread cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbCutAtNullJump">
        <source>10.Cut at null jump</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.gbCutAtJumpData">
        <source> 9.Cut at jump data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbChangeIsAlwaysCut">
        <source>11.Change is always cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbFullLengthCut">
        <source>14.Full length cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbLockStitchAtStart">
        <source>18.Lock stitch at start</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbThreadBackLong">
        <source>15.Long lock stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbQuickStartMode">
        <source> 7.Quick start mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.gbWidthDataLimit">
        <source> 5.Width data limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbKeepNullData">
        <source> 1.Keep null stitch(CHG.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbSkipNullData">
        <source> 2.Skip null stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbCombJumpData">
        <source> 3.Combine jump</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbStitchSweep">
        <source>12. Stitch sweeper</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgSweepLength">
        <source>13.Sweep length</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgDataFormat">
        <source>16.Data Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbTrace">
        <source>20.Trace</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbMakeTraceData">
        <source>21.Make trace data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgTraceType">
        <source>17.Trace type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.gbAdjustWidthAllPattern">
        <source>19.Width data all</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbConvertCap">
        <source> 6.Convert Cap</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.cbWideCapMode">
        <source>22.Wide cap mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.Caption">
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgDataFormat.Auto">
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgDataFormat.Taj">
        <source>Taj / Zvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgDataFormat.Brd">
        <source>Brd</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgDataFormat.Zsk">
        <source>Zsk</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgTraceType.Outline">
        <source>Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.rgTraceType.Square">
        <source>Square</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.btnCreateDefault">
        <source> Default set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.btnCreateClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmCreate.btnSet">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.Caption">
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.rgFontSelect">
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.rgFontSelect.Style1">
        <source>Style1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.rgFontSelect.Style2">
        <source>Style2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.rgFontSelect.Style3">
        <source>Style3</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.rgFontSize">
        <source>Font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.gbLimitWidth">
        <source>Limit of area</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.mm">
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.btnLetterOk">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.btnLetterClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.Caption">
        <source>Needle</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.lblNeedle">
        <source>Needle number .Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.spdbtnRemoteNeedleColor.Hint">
        <source>Show color palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.btnRemoteNeedleColorOk">
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.btnRemoteNeedleColorOk.Hint">
        <source>Return needle select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.lbColorChange.Hint">
        <source>Input needle number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.rgpSpeedChange">
        <source>SpeedChange</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.cbStopSet">
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.cbBorerSet">
        <source>Borer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.btnRemoteNeedleReset">
        <source>All  Zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.btnRemoteNeedleOk">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmNdl.btnRemoteNeedleCancel">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteOrg.Caption">
        <source>Auto origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteOrg.rgpRemoteOrg.On">
        <source>  ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteOrg.rgpRemoteOrg.Off">
        <source>  OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteOrg.btnRemoteOrgReturn">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteOrg.btnRemoteOrgCancel">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameInput.Caption">
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameInput.Label1">
        <source>Input new name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameInput.btnOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameInput.btnCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ToffsetForm.Caption">
        <source>OFFSET</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ToffsetForm.edOfsX.Hint">
        <source>Input X distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ToffsetForm.edOfsY.Hint">
        <source>Input Y distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ToffsetForm.btnOffsetReset">
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ToffsetForm.btnOffsetOk">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ToffsetForm.btnOffsetCancel">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.Caption">
        <source>LOCATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.btnPositionSet">
        <source>Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.btnPositionSet.Hint">
        <source>Registration of start point</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.btnPosition">
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.btnPosition.Hint">
        <source>Return to registered position</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.btnPositionRepair">
        <source>Repair</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.btnPositionRepair.Hint">
        <source>Return to position on pattern data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TpositionForm.btnPositionClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TremoteAdjustForm.Caption">
        <source>Remote Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TremoteAdjustForm.btnRemoteAdjustSet">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TremoteAdjustForm.btnRemoteAdjustRet">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFileNotSaved">
        <source>This file could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdBack01.Name">
        <source>Frame back 1 step</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdBack10.Name">
        <source>Frame back 10 steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdForward10.Name">
        <source>Frame forward 10 steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdForward01.Name">
        <source>Frame forward 1 step</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.rbLeft">
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.rbFront">
        <source>Front</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFrmout.rbRight">
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ToolBar.Extension">
        <source>More buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="NeedleBlockList">
        <source>Colour blocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="UpDownButtons.up">
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="UpDownButtons.down">
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="RemoteDialog.MessageLine">
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MessageBoxes.NoticeCount">
        <source>(%1 times)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.lvPatternList">
        <source>Patterns in the machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.lbSelPattern">
        <source>Current pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMojinui.edInputLetter">
        <source>Letters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

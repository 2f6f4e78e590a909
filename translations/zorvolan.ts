<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name></name>
    <message id="TfrmArranger.Caption">
        <source>Design Layout</source>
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
    <message id="SGaramei">
        <source>Pattern name :</source>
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
    <message id="SWidh">
        <source>Widh</source>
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
    <message id="TAboutBox.Caption">
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TAboutBox.ProductName">
        <source>ZORVO LINK for LAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TAboutBox.Version">
        <source>Version A2.03</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TAboutBox.Comments">
        <source>For ZORVO embroidery machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TAboutBox.OKButton">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TChangeForm.Caption">
        <source>Change Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TChangeForm.Change">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TChangeForm.Return">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage.Caption">
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage.btnOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage2.Caption">
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage2.Button1">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage2.Button2">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage3.Caption">
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage3.lblMessage">
        <source>Massage</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage3.Button1">
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmMessage3.Button2">
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TListSelectForm.OK">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Caption">
        <source>ZORVO LAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.File1">
        <source>File(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Environment1">
        <source>Environment options(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.ChangeForm1">
        <source>Change Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Language1">
        <source>Language(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.English2">
        <source>English(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Japanese2">
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Exit1">
        <source>Exit(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Connection1">
        <source>Connection(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Open1">
        <source>Open(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Break1">
        <source>Break(&amp;B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Pattern1">
        <source>Pattern(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.DesignLayout1">
        <source>Design Layout(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Window1">
        <source>Window(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.TileVertical1">
        <source>Tile vertical(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.TileHorizontal1">
        <source>Tile horizontal(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Cascade1">
        <source>Cascade(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Help1">
        <source>Help(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.About1">
        <source>About(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.TileVertical.Hint">
        <source>Tile vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.TileHorizontal.Hint">
        <source>Tile horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.Cascade.Hint">
        <source>Cascade</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.tbPatternSelect.Hint">
        <source>Pattern select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.ThreadColor.Hint">
        <source>Entry Color List</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.PRD_DesignList.Hint">
        <source>Design data list</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.pnlClientConnection.Hint">
        <source>Disconnect indicator</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.DesignDataNotFound.Caption">
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.DesignDataNotFound">
        <source>Design data not found.</source>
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
    <message id="TMDIChild.lblMacType.Hint">
        <source>Machine type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.State.Hint">
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.lblMacType">
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.edRepeat2.Hint">
        <source>Repeat number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.Label4">
        <source>ID   Name      Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.lblPatternName.Hint">
        <source>design name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.paintThumbnail.Hint">
        <source>Thumbnail of pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.progProgress.Hint">
        <source>progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.sbDetail.Hint">
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.sbRemote.Hint">
        <source>Operate mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.spdLogScoop.Hint">
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.sbDesign.Hint">
        <source>Design view</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.memoLog.Hint">
        <source>log</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.Port.Hint">
        <source>port</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.Address.Hint">
        <source>IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.Edit5.Hint">
        <source>stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.btnProgReset">
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.btnProgReset.Hint">
        <source>reset progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.btnClose">
        <source>Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMDIChild.btnClose.Hint">
        <source>disconnection</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.Caption">
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.Message">
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.ListBox1.Hint">
        <source>Select machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.bitbtnSend.Hint">
        <source>Send pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.cbZv1Send">
        <source>function send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.progPatternSend">
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.lblComplete">
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmSelectEmb.btnClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STransferRefused">
        <source>The machine %1 refused the design %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STransferDisconnected">
        <source>The machine %1 was disconnected while the design %2 was being sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STransferReadError">
        <source>%1 %2, machine %3: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STransferTooLarge">
        <source>The design %1 is too large to send.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="STransferNotRegularFile">
        <source>%1 is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.Caption">
        <source>Environment options</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.lbIpAndName.Hint">
        <source>IP address and name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.edIp0.Hint">
        <source>IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.edClientName.Hint">
        <source>Machine name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.btnAdd">
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.btnDelete">
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.Button1">
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.tsConfiguration">
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.lblPort">
        <source>Port number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.edPort.Hint">
        <source>Communication port number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.OK">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.tsBasicSetting">
        <source>Basic setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.rgMode">
        <source>Mode select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.rgMode.Normal">
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.rgMode.LanMonitor">
        <source>LAN monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.tsMode">
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.lblDesignFolder">
        <source>Accessible design folder from embroidery machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.CreateDB_Btn">
        <source>Create search list</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.DeleteDB_Btn">
        <source>Delete search list</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.NetworkDriveRG">
        <source>Network Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.tsDesignFolder">
        <source>Design folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.lblProductionControlFolder">
        <source>Production Control I/F Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.PrdRadio">
        <source>OS</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.PRD_Init">
        <source>Product data Initialize</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.tsProductionControl">
        <source>Production control</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.btnEnvironmentClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.WriteFailed">
        <source>The machine list %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.SearchListFailed">
        <source>The search list %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.DBDeleted">
        <source>[DB] deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.PRD_Init.Caption">
        <source>initialize the production management information</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.PRD_Init.Question">
        <source>want to initialize the production management information?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.TypeFolder">
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.TypeFile">
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.Caption">
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.lblType">
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.lblSize">
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.bytes">
        <source>bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.lblStitches">
        <source>Stitches:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.lblChange">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.lblWidth">
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.lblHeight">
        <source>Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.rgpDataFormat">
        <source>Data format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.cbReadOnly">
        <source>Read only</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.lblWrite">
        <source>Last write</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmFileInfo.btnOk">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmThumbInfo.Caption">
        <source>Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmThumbInfo.btnOk">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmThumbInfo.lblHeight">
        <source>Height : </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmThumbInfo.mm">
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmThumbInfo.lblWidth">
        <source>Width : </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmThumbInfo.lblName">
        <source>Name : </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmThumbInfo.lblStitches">
        <source>Stitches : </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.SettingsNotSaved">
        <source>The settings could not be saved in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFileNotWritten">
        <source>The file %1 could not be written: %2. What it should hold stays on screen; the program writes it again at the next change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Caption">
        <source>Remote</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbPatternList.Hint">
        <source>Pattern select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteNeedle.Hint">
        <source>Needle select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteAdjust.Hint">
        <source>Adjustment</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteRepeat.Hint">
        <source>Repeat setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteOffset.Hint">
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteFrameout.Hint">
        <source>Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteOriginSet.Hint">
        <source>Auto Origin setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.tbRemoteCreate.Hint">
        <source>Embroidery setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Letter1">
        <source>Letter(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Pattern1">
        <source>Pattern(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Needle1">
        <source>Needle(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Adjust1">
        <source>Adjust(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Repeat1">
        <source>Repeat(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Offset1">
        <source>Offset(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Frameout1">
        <source>Frame out(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Origin1">
        <source>Origin(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Prog1">
        <source>Prog(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.imgTopIndi">
        <source>TOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.imgFrmoutIndi">
        <source>FRAME OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.imgNormalCapModeIndi">
        <source>CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.imgWideCapModeIndi">
        <source>WIDE CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.imgConvertCapIndi">
        <source>CONVERT CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Label1">
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Label2">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.Label3">
        <source>Stitches</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.edPatternName.Hint">
        <source>Pattern name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRemoteMain.spdTop">
        <source>Top</source>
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
    <message id="TViewForm.PaintBox1">
        <source>Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.rgpDataFormat">
        <source>Data format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.File">
        <source>File(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.SaveAsA1">
        <source>Save As...(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.EditRevertR1">
        <source>Edit revert(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.OptionsO1">
        <source>Options(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.PrintP1">
        <source>Print(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.PrinterSetupU1">
        <source>Printer setup(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ExitX1">
        <source>Exit(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.Parameter">
        <source>Parameter(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.NeedleSelectionN1">
        <source>Needle selection(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.DesignAdjustD1">
        <source>Design adjust(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.RepeatR1">
        <source>Repeat(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.FrameOutF1">
        <source>Frame out(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.OffsetO1">
        <source>Offset(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.SimpleEditE1">
        <source>Simple edit(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnNeedle">
        <source>Needle select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnScale">
        <source>Design adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnRepeat">
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnOffset">
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnFrmout">
        <source>Frame out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnEdit">
        <source>Simple Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnSend">
        <source>Send pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnEach">
        <source>Show color change block</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnBackColor">
        <source>Change cloth color</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnZoomin">
        <source>Zoom in</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnZoomout">
        <source>Zoom out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnSaveAs">
        <source>Save pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnPrint">
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnJumpLine">
        <source>Show jump line</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnNdlDown">
        <source>Show needle down point</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnDotSize">
        <source>Dot size</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ThreadColor">
        <source>Entry Color List</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ImageNeedleIndi">
        <source>Needle selection in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ImageScaleIndi">
        <source>Design adjust in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ImageRepeatIndi">
        <source>Repeat in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ImageFrmoutIndi">
        <source>Frame out in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ImageOffsetIndi">
        <source>Offset in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.ImageDirtyIndi">
        <source>Edited</source>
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
    <message id="TViewForm.dlgFileSave">
        <source>Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TBarcodeSettingForm.Caption">
        <source>Barcode setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TBarcodeSettingForm.BarcodeType">
        <source>Barcode type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TBarcodeSettingForm.AddExt_ChkBox">
        <source>including extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.barcodeCopy">
        <source>Barcode Clip Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.barcodeCopy.Hint">
        <source>Copy the BARCODE to the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.BarcodeOver24">
        <source>-- Over 24 characters --</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.BarcodeError">
        <source>-- Error --</source>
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
    <message id="TfrmOptions.Caption">
        <source>frmOptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOptions.gbNeedleType">
        <source>Number of Needle</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOptions.Button1">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmOptions.Button2">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameFileInput.Caption">
        <source>frmRenameFileInput</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameFileInput.btnOk">
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameFileInput.btnCancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.DataSearch">
        <source>Data search</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnSearchLeft">
        <source>Bofore</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.tbtnSearchNext">
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.lblStitch">
        <source>Stitch :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.lblFunction">
        <source>Function :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.lblXPoint">
        <source>X point :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.lblYPoint">
        <source>Y point :</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.rgpSearchData">
        <source>Method</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.rgpSearchData.Change">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.rgpSearchData.Jump">
        <source>Jump</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.rgpSearchData.StartEnd">
        <source>Start /End</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.lblFunctionEdit">
        <source>Function edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.spbChange">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.spbInsert">
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.spbDelete">
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.spbNull">
        <source>Null</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.btnEditReturn">
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.dlgChange">
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.dlgInsert">
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.SEditNotAllowed">
        <source>This design cannot be edited.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.SEditNoRecord">
        <source>There is no stitch to edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TViewForm.SEditNeedleTableFull">
        <source>The needle table holds 250 color changes. No color change can be added.</source>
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
    <message id="TfrmFrmout.Caption">
        <source>FRMOUT</source>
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
    <message id="TfrmPattern.CopyOntoItself">
        <source>The design is already in this folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.NoDestination">
        <source>Please select a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.NotADesignFile">
        <source>This is not a design file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.SourceMissing">
        <source>The file does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.NothingToPaste">
        <source>There is nothing to paste.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.InvalidName">
        <source>The name is not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.FileOperationFailed">
        <source>The file operation failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Drives">
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.FileF1">
        <source>File(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ExitX1">
        <source>Exit(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.EditE1">
        <source>Edit(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.CopyC1">
        <source>Copy(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.CutT1">
        <source>Cut(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.PasteP1">
        <source>Paste(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.DeleteD1">
        <source>Delete(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ViewV1">
        <source>View(&amp;V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.IconI1">
        <source>Icon(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.SmallIconS1">
        <source>Small icon(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ListL1">
        <source>List(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ReportR1">
        <source>Report(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.DataFormatF1">
        <source>Data format(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Auto1">
        <source>Auto(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Zorvo1">
        <source>Zorvo(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Brd1">
        <source>Brd(&amp;B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Zsk1">
        <source>Zsk(&amp;Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ThumbCheck">
        <source>Thumbnail display</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.SendS1">
        <source>Send(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.PatternP1">
        <source>Pattern setting(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Copy0">
        <source>Copy(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Paste1">
        <source>Paste(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Delete1">
        <source>Delete(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.RenameN1">
        <source>Rename(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.PatternT1">
        <source>Pattern setting(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Send1">
        <source>Send(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Property1">
        <source>Property(R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.TreePaste1">
        <source>Paste(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.Caption">
        <source>Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ColumnName">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ColumnSize">
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ColumnDate">
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.ColumnAttribute">
        <source>Attribute</source>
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
        <oldsource>IDNameStitches</oldsource>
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
    <message id="TneedleForm.cbBorerSet">
        <source>Borer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TneedleForm.cbBorerSet.Hint">
        <source>Set Boreor</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPatternList.SSelectDelete">
        <source>Can not delete to Select Pattern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ReportGrid.LinesLeftOut">
        <source>Lines left out: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmEnvironment.cbProductionControl">
        <source>Production control</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.Caption">
        <source>Entry thread list</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.No">
        <source>No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.Color">
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.Code">
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.ThreadNum">
        <source>ThreadNum</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.Name">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.Entry">
        <source>Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.DeleteList">
        <source>Delete(Line)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.Close">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadForm.CloseCaption">
        <source>Caution</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.Caption">
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbCsvSave">
        <source>CSV Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbProductPrint">
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbProductPrinterSetup">
        <source>Print Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbProductReset">
        <source>Delete Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.btnProductClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.Minutes">
        <source>min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.StillTime">
        <source>Still-time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.RunningTime">
        <source>Running-time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.OperatingRate">
        <source>Operating-rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spdGraph">
        <source>Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spdLotSize">
        <source>Lot size</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.btnLotSizeOk">
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbLogSave">
        <source>Log Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbLogPrint">
        <source>Log Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbLogPrinterSetup">
        <source>Print Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.spbLogReset">
        <source>Log Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.CsvSave">
        <source>Save (csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmLogMessage.Caption">
        <source>Log message</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmLogMessage.spbLogClear">
        <source>Log Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmLogMessage.btnClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.Caption">
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spdDetailReport.Hint">
        <source>Detailed History</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spdPowerReport.Hint">
        <source>Simple History</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spdThreadError.Hint">
        <source>Thread Break History</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spdErrorLog.Hint">
        <source>Error History</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spdErrorChange.Hint">
        <source>Error History Display Switching</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spbCsvSave.Hint">
        <source>CSV Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spbProductPrint.Hint">
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spbProductPrinterSetup.Hint">
        <source>Print Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spbProductReset.Hint">
        <source>Delete Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.spbTimeClear.Hint">
        <source>EMB time Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.btnProductClose">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.lblStillTime">
        <source>Still-time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.lblMinutes">
        <source>min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.lblRunningTime">
        <source>Running-time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.lblOperatingRate">
        <source>Operating-rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.ReportTextNotWritten">
        <source>The report file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.CsvSave.Title">
        <source>Save (csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.CsvNotWritten">
        <source>The file could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TMainForm.PRD_Management.Hint">
        <source>Production management system</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.Caption">
        <source>Design data list</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.Delete">
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.Send">
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.Close">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.DesignCode">
        <source>Design code</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.DesignName">
        <source>Design name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.TotalStitch">
        <source>Total stitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.EstimatedTime">
        <source>Estimated time(m)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.SizeY">
        <source>Size Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.SizeX">
        <source>Size X</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.ColorChange">
        <source>Color change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.DesignPath">
        <source>Design path</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.ErrorFormat">
        <source>Error Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.DeleteCaption">
        <source>Order design data delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.DeleteFailed">
        <source>The design data could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SInformation">
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SEntryFailure">
        <source>Design entry failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.No">
        <source>No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.Color">
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.Code">
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.ThreadNum">
        <source>ThreadNum</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.Caption">
        <source>Entry thread to pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.Name">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.ThreadList">
        <source>Thread list</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.ListNo">
        <source>ListNo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.PatternList">
        <source>Colour blocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.DesignNumber">
        <source>Design number</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.AutoIncrement">
        <source>Auto Increment</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SendButton">
        <source>Design Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SImproperData">
        <source>Improper data</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SDesignNameAbnormal">
        <source>Design name abnormal</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SEnterDesignName">
        <source>Please enter a normal design name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SPathTooLong">
        <source>The design&apos;s path is longer than 255 bytes: it cannot be registered</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.STooManyBlocks">
        <source>The design has more than 512 colour blocks: it cannot be registered</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SRegisterThreads">
        <source>Please register the thread information</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SExistingCaption">
        <source>There is an existing design</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SOverwrite">
        <source>Want to overwrite the existing design?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TEntryThreadToPattern.SEntryComplete">
        <source>Complete Design Entry </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Caption">
        <source>Edit order</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.OrderNo">
        <source>Order No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.DesignNo">
        <source>Design No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Quantity">
        <source>Q&apos;ty</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Delivery">
        <source>Delivery</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Product">
        <source>Product</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Frame">
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.EmbPosition">
        <source>Emb.position</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Minutes">
        <source>min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.JobTime">
        <source>Job time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Cancel">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_EditOrderForm.Register">
        <source>Register</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.NoFolder">
        <source>The production folder was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.OrderNoTooLong">
        <source>The order number is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.DesignNoTooLong">
        <source>The design number is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.DuplicateOrderNo">
        <source>This order number is already registered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.NoSuchOrder">
        <source>The order has changed meanwhile. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.BadMachineName">
        <source>This machine name cannot name an order file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.ScheduleFull">
        <source>The machine&apos;s schedule is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.InProduction">
        <source>The order is in production on its machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.SaveFailed">
        <source>The order list could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.OrderFileError">
        <source>Order file ERROR !</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.ScheduleList">
        <source>Production Schedule List</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.btnConfirm">
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.btnHistory">
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Delete">
        <source>Delete(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.btnViewMacPanel">
        <source>Machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.btnViewOrdPanel">
        <source>Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.MachinePanel">
        <source>Machine Specification and Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Name">
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Status">
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Needles">
        <source>Needls</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.MaxSpeed">
        <source>Max.Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Heads">
        <source>Heads</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.CapSpeed">
        <source>Cap Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.FrameType">
        <source>Frame Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.ThreadNo">
        <source>Thread No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.OrdersPanel">
        <source>Order unalocated</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.OrderRegistration">
        <source>Order registration</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Rank">
        <source>Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Priority">
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.PriorityThread">
        <source>Thread</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.PriorityTime">
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.OrderDetail">
        <source>Order Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.OrderNo">
        <source>Order No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.DesignNo">
        <source>Design No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Quantity">
        <source>Q&apos;ty</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Delivery">
        <source>Delivery</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Product">
        <source>Product</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.EmbPosition">
        <source>Emb.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.JobTime">
        <source>Job time</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.TrayHint">
        <source>[ZORVO-LAN] Production management system</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.Move">
        <source>move(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.MoveNone">
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_LogForm.LogName">
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_LogForm.Save">
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_LogForm.Close">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_LogForm.SaveFilter">
        <source>text|*.txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_LogForm.SaveFailed">
        <source>The log could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TPRD_Form.MasterUnreadable">
        <source>The order list could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbFontUnit.mm">
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbFontUnit.In">
        <source>In</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbRulerUnit.mm">
        <source>) mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbRulerUnit.In">
        <source>) In</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbViewChangeValueUnit.mm">
        <source>(mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbViewChangeValueUnit.In">
        <source>(In)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnFile">
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnNewFile">
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnOpen">
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnSave">
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnSaveAs">
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnFileImport">
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnFileExport">
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnSend">
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.Exit1">
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnEdit">
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnUndo">
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.mnRedo">
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnNewFile">
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnExport">
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnSend">
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnUndo">
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnRedo">
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnZoomIn">
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnZoomOut">
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnZoomAll">
        <source>Zoom All</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnCrossPointa">
        <source>Cross Pointer</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.tbtnPitch">
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.spBtnViewLeft">
        <source>Move View Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.spBtnViewTop">
        <source>Move View Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.spBtnViewBottom">
        <source>Move View Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.spBtnViewRight">
        <source>Move View Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.edViewMoveValue">
        <source>View Move Step</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.pbxView">
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.imgXaxisRuler">
        <source>Horizontal Ruler</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.imgYaxisRuler">
        <source>Vertical Ruler</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpDirection">
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpDirection.0">
        <source>Horizontal by center base</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpDirection.1">
        <source>Vertical by center base</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpDirection.2">
        <source>Horizontal by start-end base</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpInclination">
        <source>Arch Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpInclination.0">
        <source>Arch by center base</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpInclination.1">
        <source>Arch by edge base</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpRulerUnit">
        <source>RulerUnit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpRulerUnit.0">
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgpRulerUnit.1">
        <source>In</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbFontWidthCaption">
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbFontHeightCaption">
        <source>Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.gbPitch">
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.gbxSetStartEndCenter">
        <source>Start/End Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.chbxSetStartEndToCenter">
        <source>Set Start/End to Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbMousePosition">
        <source>Mouse Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbMousePositionOpen">
        <source>( x , y ) = (</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.gbxFont.Rect">
        <source>Rect</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.gbxFont.Letters">
        <source>Letters</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.RulerUnitText.In">
        <source>( In )</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.RulerUnitText.mm">
        <source>(mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbPitch.mm">
        <source>%1 mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.lbPitch.In">
        <source>%1 In</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="SFileNotSaved">
        <source>This file could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgPitch.Caption">
        <source>Change Pitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgPitch.gbPitch">
        <source>Pitch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgPitch.lbDlgPitch">
        <source>(mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgPitch.OKBtn">
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgPitch.CancelBtn">
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgPitch.lbDlgPitch.In">
        <source>In</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TdlgPitch.lbDlgPitch.mm">
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.cbBySingleClick">
        <source>Select by Single Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgbSelectFolder">
        <source>Folder Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgbSelectFolder.0">
        <source>Designs Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.rgbSelectFolder.1">
        <source>Letters Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.DirectoryListBox1">
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.FileListBox1">
        <source>Files</source>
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
    <message id="TfrmArranger.SPlaceKind">
        <source>Files of this kind cannot be placed: only Zorvo Embroidery (.tap), Tajima DST (.dst), DOS Expanded (.exp) and Zorvo Home (.epl) files can.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmArranger.SPlaceRead">
        <source>This file could not be read as a design.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.edProductClock">
        <source>Clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.edProductClock">
        <source>Clock</source>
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
    <message id="TfrmPattern.ListView1">
        <source>Designs</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmPattern.tvFolder">
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmRenameFileInput.edRename">
        <source>New name</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TListSelectForm.ListBox">
        <source>Choices</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.DBGrid1">
        <source>Production of each head</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail2.memoLog">
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Tdetail3.DBGrid1">
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TfrmLogMessage.memoLog">
        <source>Log</source>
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
    <message id="TMainForm.lblRefused">
        <source>Machines refused: %1 (no more than %2 connections can be served)</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.ThreadColors">
        <source>Thread colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TDesignListForm.DesignData">
        <source>Design data</source>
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
    <message id="TfrmArranger.SPlaceReader">
        <source>%1 files cannot be read: their reader %2 is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ReportGrid.RecordsNotShown">
        <source>%1 of the %2 records cannot be shown in the grid: No. %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="ReportGrid.LinesNotShown">
        <source>%1 of the %2 lines cannot be shown in the grid: line %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

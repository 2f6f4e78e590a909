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
</context>
</TS>

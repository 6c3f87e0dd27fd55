#pragma once
// Resource, control and menu-command ids of the client's windows. Shared by the
// dialog templates (.rc) and the window classes, so plain macros only.
//
// Controls are named after the window's design names. Names that several
// windows use for different controls (sLabel1, sButton1, UserID, ...) carry the
// window's design name as a prefix. Every control of a dialog has its own id,
// static texts included: the layout code finds controls by id.

// Application icon, and its connected variant for the tray.
#define IDI_DEZOR 1
#define IDI_DEZOR_CONNECTED 2

// Dialog templates.
#define IDD_MAIN 100
#define IDD_LOGIN 101
#define IDD_REGISTER 102
#define IDD_PASSWORD 103
#define IDD_UPDATE 104

// Menus.
#define IDR_MM1 110
#define IDR_TASKMENU1 111
#define IDR_LINEMENU 112

// ---- Login window (Tfrmlogin) ---------------------------------------------
// Enter in the edit boxes presses the default button and Escape the cancel
// button, so the two buttons carry the dialog manager's ids.
#define IDC_btn_login 1 /* IDOK */
#define IDC_btn_exit 2  /* IDCANCEL */
#define IDC_wb1 1001
#define IDC_sGroupBox1 1002
#define IDC_frmlogin_sLabel1 1003
#define IDC_edt_user 1004
#define IDC_frmlogin_sLabel2 1005
#define IDC_edt_pass 1006
#define IDC_frmlogin_sLabel3 1007
#define IDC_lang 1008
#define IDC_chkpass 1009
#define IDC_chkstatus 1010
#define IDC_frmlogin_sButton1 1011
#define IDC_frmlogin_sButton2 1012
#define IDC_frmlogin_StatusPanel 1013
#define IDC_Label3 1014
#define IDC_frmlogin_sButton3 1015
#define IDC_frmlogin_sButton4 1016
#define IDC_frmlogin_Button1 1017

// ---- Main window (Tfrmmain) -----------------------------------------------
#define IDC_web1 1101
#define IDC_sPageControl1 1102
// Page 0 of the tab control.
#define IDC_sTabSheet2 1103
#define IDC_web3 1104
// Page 1 of the tab control: game routing.
#define IDC_sTabSheet1 1105
#define IDC_routetype 1106
#define IDC_frmmain_sLabel6 1107
#define IDC_gameareainfo 1108
#define IDC_frmmain_sLabel5 1109
#define IDC_gamenameinfo 1110
#define IDC_frmmain_sLabel7 1111
#define IDC_gameclassinfo 1112
#define IDC_addgame 1113
// Area, line and mode box.
#define IDC_GroupBox2 1120
#define IDC_frmmain_sLabel2 1121
#define IDC_AreaTxt2 1122
#define IDC_frmmain_sLabel3 1123
#define IDC_IPAddrTxt 1124
#define IDC_frmmain_sLabel4 1125
#define IDC_rb_pptp 1126
#define IDC_rb_lp2p 1127
#define IDC_rb_mod3 1128
#define IDC_rb_mod4 1129
#define IDC_btn_speed 1130
#define IDC_cesu 1131
#define IDC_web2 1140
// Right column.
#define IDC_btn_conn 1141
#define IDC_btn_disconn 1142
#define IDC_linenametxt 1143
#define IDC_linenamesearch 1144
#define IDC_vt1 1145
// Status strip.
#define IDC_Panel1 1150
#define IDC_statuslabel 1151
#define IDC_protocollabel 1152
#define IDC_linelabel 1153
#define IDC_localiplabel 1154
#define IDC_datalabel 1155
#define IDC_userlabel 1156
#define IDC_healthlabel 1157
// Hidden holders of state: never shown, read and written by the window class.
#define IDC_AreaTxt 1160
#define IDC_com_game 1161
#define IDC_StatusBar1_Panel0 1162
#define IDC_StatusBar1_Panel1 1163
#define IDC_StatusBar1_Panel2 1164
#define IDC_sb001 1165
#define IDC_lbl_info 1166
#define IDC_sCheckBox1 1167
#define IDC_btn_zz 1168
#define IDC_btn_conn2 1169
#define IDC_frmmain_sButton1 1170
#define IDC_frmmain_sButton2 1171
#define IDC_frmmain_sButton3 1172

// ---- Registration window (TForm2) -----------------------------------------
#define IDC_TForm2_sLabel1 1201
#define IDC_TForm2_UserID 1202
#define IDC_TForm2_sLabel2 1203
#define IDC_TForm2_Upassword 1204
#define IDC_TForm2_sLabel3 1205
#define IDC_TForm2_Upassword2 1206
#define IDC_TForm2_sLabel4 1207
#define IDC_TForm2_User_True 1208
#define IDC_TForm2_sLabel5 1209
#define IDC_TForm2_User_Mobile 1210
#define IDC_TForm2_sLabel6 1211
#define IDC_TForm2_Email_Address 1212
#define IDC_TForm2_sLabel8 1213
#define IDC_TForm2_User_QQ 1214
#define IDC_TForm2_sLabel7 1215
#define IDC_TForm2_User_Address 1216
#define IDC_TForm2_sLabel9 1217
#define IDC_TForm2_sButton1 1218
#define IDC_TForm2_sButton2 1219

// ---- Password window (TForm4) ---------------------------------------------
#define IDC_TForm4_sLabel1 1301
#define IDC_TForm4_UserID 1302
#define IDC_TForm4_sLabel2 1303
#define IDC_TForm4_Upassword 1304
#define IDC_TForm4_sLabel3 1305
#define IDC_TForm4_Upassword1 1306
#define IDC_TForm4_sLabel4 1307
#define IDC_TForm4_Upassword2 1308
#define IDC_TForm4_sButton1 1309
#define IDC_TForm4_sButton2 1310

// ---- Update prompt (TForm6) -----------------------------------------------
#define IDC_TForm6_sLabel1 1401
#define IDC_TForm6_sButton1 1402
#define IDC_TForm6_sButton2 1403

// ---- Game chooser (TForm5) -------------------------------------------------
#define IDD_GAMECHOOSER 115
#define IDC_TForm5_sPageControl1 1801
#define IDC_TForm5_wb1 1802
#define IDC_TForm5_wb2 1803
#define IDC_TForm5_sLabel1 1804
#define IDC_TForm5_sBitBtn1 1805

// ---- Page view (inside a page placeholder) ---------------------------------
// The controls a page view creates in its host where no HTML engine exists.
// Every page placeholder holds its own set, so a window with two pages has
// each id twice: only the shown page's controls are visible.
#define IDC_PageView_link 32512
#define IDC_PageView_title 32513
#define IDC_PageView_text 32514
#define IDC_PageView_list 32515
#define IDC_PageView_status 32516

// ---- Menu commands ----------------------------------------------------------
// Submenus carry ids too (extended menu resources), so they can be found and
// removed by id like any item.
// Main menu mm1.
#define IDM_N2 40001
#define IDM_N11 40002
#define IDM_N3 40003
#define IDM_N4 40004
#define IDM_N10 40005
#define IDM_H1 40010
#define IDM_V1 40011
#define IDM_A1 40012
#define IDM_N12 40013
#define IDM_N13 40014
#define IDM_N1 40015
#define IDM_O1 40020
#define IDM_N14 40021
#define IDM_L2TPQ1 40022
#define IDM_N15 40023
#define IDM_onechangeline 40024
#define IDM_viewlog 40025
#define IDM_fastestline 40026
#define IDM_quality 40027
// Tray menu taskmenu1.
#define IDM_N9 40101
#define IDM_N5 40102
#define IDM_N6 40103
#define IDM_N16 40104
#define IDM_N8 40105
#define IDM_N7 40106
#define IDM_fastestline2 40107
#define IDM_quality2 40108
// Line-tree menu linemenu.
#define IDM_N17 40201
#define IDM_N18 40202
#define IDM_N19 40203
// The one submenu of each pop-up menu resource (taskmenu1, linemenu).
#define IDM_taskmenu1 40100
#define IDM_linemenu 40200

// ---- Speed-test window (TForm1) -------------------------------------------
#define IDD_SPEEDTEST 107
#define IDC_TForm1_ListBox1 1601
#define IDC_TForm1_Button1 1602

// ---- Advanced settings window (TForm7) ------------------------------------
#define IDD_SETTINGS 108
#define IDC_TForm7_sGroupBox2 1701
#define IDC_TForm7_shortcutkeycheck 1702
#define IDC_TForm7_shortcutname 1703
#define IDC_TForm7_shortcutdelcheck 1704
#define IDC_TForm7_sGroupBox1 1705
#define IDC_TForm7_aclcheck 1706
#define IDC_TForm7_sLabel1 1707
#define IDC_TForm7_acltime 1708
#define IDC_TForm7_sLabel2 1709
#define IDC_TForm7_acldelcheck 1710
#define IDC_TForm7_sGroupBox3 1711
#define IDC_TForm7_redialcheck 1712
#define IDC_TForm7_sLabel3 1713
#define IDC_TForm7_redialtime 1714
#define IDC_TForm7_sLabel4 1715
#define IDC_TForm7_sGroupBox4 1716
#define IDC_TForm7_stoplocalcheck 1717
#define IDC_TForm7_taskmincheck 1718
#define IDC_TForm7_sGroupBox5 1719
#define IDC_TForm7_sRadioButton2 1720
#define IDC_TForm7_sRadioButton3 1721
#define IDC_TForm7_sRadioButton7 1722
#define IDC_TForm7_sRadioButton4 1723
#define IDC_TForm7_sRadioButton5 1724
#define IDC_TForm7_sRadioButton6 1725
#define IDC_TForm7_dnsiptxt 1726
#define IDC_TForm7_sButton1 1727
#define IDC_TForm7_sButton2 1728

// ---- Connection quality window --------------------------------------------
#define IDD_HEALTH 116
#define IDC_health_figures 1901
#define IDC_health_verdict 1902
#define IDC_health_graph 1903
#define IDC_health_close 1904

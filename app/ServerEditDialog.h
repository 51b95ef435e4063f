// The editor of one time server of a list: its host, its location and the protocols it
// supports. It refuses a host that another server of the list has (letter case aside) and asks
// before a server is saved without the protocol in use.
#pragma once

#include <string>

#include "framework/ClockGenForm.h"

class TAction;
class TButton;
class TCheckBoxEx;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TTabSheet;
class TTimeServer;
class TTimeServers;

class TServerEditDialog : public TClockGenForm {
public:
    explicit TServerEditDialog(TComponent *owner);

    // Shows Server modally; only OK writes the four values back (the host without blanks
    // around it, the location as typed).
    bool Execute(TTimeServer *server);
    // A host and at least one protocol: OK is enabled exactly then.
    bool IsInputValid() const;
    // The host as it is saved: without blanks around it.
    std::wstring Host() const;

    // Warn when the protocol in use (SNTP when IsSntp, else DayTime) is not ticked.
    bool CheckProtocol = false;
    bool IsSntp = true;
    // The list the server belongs to, for the uniqueness of its host; without one OK does not
    // close the dialog.
    TTimeServers *ServerList = nullptr;
    // The list's entry being edited: its own host is no duplicate. Only compared, never
    // followed (it may be gone by the time OK is pressed). Execute sets it to the edited server
    // when it is none.
    const TTimeServer *EditedServer = nullptr;

    TPageControl *PageControl1;
    TTabSheet *TabSheet1;
    TLabel *Label13, *Label29, *Label1, *Label2;
    TEdit *HostEdit, *LocationEdit;
    TGroupBox *GroupBox1;
    TCheckBoxEx *chkSntp, *chkDayTime;
    TAction *CmdOk;
    TButton *OKBtn, *Button2, *Button1;

private:
    void CmdOkExecute();
    // The host's length, then its uniqueness; a refusal is shown and the host focused.
    bool CheckHost();
    bool ConfirmProtocol();
};

// Edits Server in a new dialog; true when the user confirmed. ListEntry is the list's server
// that Server stands for when Server is a copy of it (none: Server itself).
bool EditTimeServer(TTimeServer *server, bool checkProtocol, bool isSntp, TTimeServers *serverList,
                    const TTimeServer *listEntry = nullptr);

using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;

// Drives the screens test level from a fixture in the data folder ("ScreenFixture.txt"): fills
// the player record, then at the frames its steps name opens a panel or calls a popup operation,
// and after every frame logs what a touch script and its check need: each shown button's screen
// centre in view points from the top left (as touch scripts take them), the texts of shown labels
// and the active state of watched objects, each when it changes, and every callback a popup
// raises, and both balances of the player when they change. Every line starts "harness ".
//
// Fixture lines: "player.<field> = value" (level, currency0, money, currency2, auxValue, userId,
// loginId, socialId, displayName); "watch = <path below a panel>"; "at <frame> <step> [args]",
// where a step is one of: open <panel>, language <name>, message.connection, message.title,
// message.plain, message.question, message.code <n>, message.confirm <name>,
// message.period <start> <end> <text>, message.server <kind> <text> (with the handler a "pending"
// step left), message.texts <a>|<b>, pending, reply (opens the reply popup and listens to it),
// reward <a> <b> <c>, chips <n> (the chips as the server's message sets them), timer <seconds>,
// mission <step> <kind>,<kind>... (one reward row a kind, steps from 1), levelrow <level> <reward a>
// <b> <c> <bonus>, level <n> (the player's), close <panel>, ball <id> <name> (a ball table row),
// offer <product> <id> <ball> <unlock level> <early currency> <early price> <currency> <price>
// <order> <sale kind> <bonus> (a ball offer of the shop), own <ball id>, pinset <id> <name> (a
// pin-set table row), pinoffer <product> <id> <pin set> <currency> <price> <on sale 0|1> <order>
// <discount>, ownpins <pin set id>, product <id> <type> <store id> <price in cents> <order>
// <discount> <sale kind> <amount> <normal amount> <name> (a cash product with its one-item
// package), saleend <product id> <seconds>, friends <playing>
// <invitable> (that many social friends, named "Friend <n>"), offers <count> (that many ball
// offers and balls from id 1000), stage <id> <entry fee> <prize> <value> (a stage table row),
// invite <key> <name> <lifetime seconds> <stage> <number> (a friend-match request as the game
// server's message brings it), lobby enter|leave|screen <n> (the level's lobby phase entered or
// left as the phase manager does it, or asked for a screen), shop <state> (opens the shop on that
// state), graderow <grade> <least chips> <most chips> <name> (a grade table row), friendrequest
// <game id> (a confirmed friend request), befriend <game id> (a friend who plays), flags <0|1>...
// (the pins standing at the turn's start), link <social id> (the social account as linked),
// server <host>:<port> (connects to the game server, which logs the player in),
// roulette (enters the level's roulette phase), onranking <step> (runs the step once the server
// has logged the player in and sent both ranking states), lottery <kind> <id> <amount> (a roulette
// table entry), rankgrade <grade> <low> <high> <reward kind> <amount> <icon> <name> (a league
// rank of the ladder), plugins (the plugin manager and the video plugin's receiver), webapi (the
// web-API client, which gives the store its addresses), config <key> <value> (a game-config
// setting as its table names it), cash <id> <store id> <type> <package> <item type> <amount>
// <price in cents> (a cash product of one package item), chipsneeded <grade> (the chips-needed
// popup for that grade), daily and dailycheck (the popup controller's two daily popups), invited
// <social id> (a friend invited before), rewardrow <reward type> <kind> <amount> (an account
// reward row, the invitation milestones among them). "timing = on" logs each frame's wall time
// from the last one ("harness frametime <frame> <microseconds>"), for the benchmarks. "clip =
// <path below a panel>" logs which clip its animation plays. '#' starts a comment line. A first line
// "level = <n>" loads level n instead, whose harness reads the fixture.
public class ScreenHarness : MonoBehaviour
{
    public const string FixtureFile = "ScreenFixture.txt";

    public Camera uiCamera;
    public Transform uiRoot;

    readonly List<KeyValuePair<int, string>> steps = new List<KeyValuePair<int, string>>();
    readonly List<string> watched = new List<string>();
    readonly List<string> clipsWatched = new List<string>();
    readonly Dictionary<string, string> lastLogged = new Dictionary<string, string>();
    int stepNumber;
    bool timing;
    // Steps that wait for the game server's login and both ranking states.
    readonly List<string> afterRanking = new List<string>();
    readonly System.Diagnostics.Stopwatch frameClock = new System.Diagnostics.Stopwatch();

    protected void Awake()
    {
        string path = Path.Combine(Application.dataPath, FixtureFile);
        if (!File.Exists(path))
        {
            Debug.Log("harness no fixture at " + path);
            return;
        }
        string[] lines = File.ReadAllText(path, Encoding.UTF8).Split('\n');
        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i].Trim();
            if (line.Length == 0 || line.StartsWith("#"))
                continue;
            int level;
            if (line.StartsWith("level =") &&
                int.TryParse(line.Substring("level =".Length).Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out level))
            {
                if (level == Application.loadedLevel)
                    continue;
                Debug.Log("harness loads level " + level);
                Application.LoadLevel(level);
                return;
            }
            if (!ReadLine(line))
                Debug.LogError("harness " + FixtureFile + ":" + (i + 1) + ": cannot read \"" + line + "\"");
        }
    }

    bool ReadLine(string line)
    {
        if (line.StartsWith("at "))
        {
            string[] parts = line.Split(new[] { ' ' }, 3);
            int frame;
            if (parts.Length < 3 || !int.TryParse(parts[1], NumberStyles.Integer, CultureInfo.InvariantCulture, out frame))
                return false;
            steps.Add(new KeyValuePair<int, string>(frame, parts[2]));
            return true;
        }
        int equals = line.IndexOf('=');
        if (equals < 0)
            return false;
        string key = line.Substring(0, equals).Trim();
        string value = line.Substring(equals + 1).Trim();
        if (key == "clip")
        {
            clipsWatched.Add(value);
            return true;
        }
        if (key == "timing")
        {
            timing = value == "on";
            return true;
        }
        if (key == "watch")
        {
            watched.Add(value);
            return true;
        }
        if (key.StartsWith("player."))
            return SetPlayerField(key.Substring("player.".Length), value);
        return ReadSetting(key, value);
    }

    // A fixture setting of a derived harness; false when it is not one.
    protected virtual bool ReadSetting(string key, string value)
    {
        return false;
    }

    // A step of a derived harness; false when it is not one.
    protected virtual bool RunExtraStep(string step, string args)
    {
        return false;
    }

    static bool SetPlayerField(string field, string value)
    {
        PlayerData player = PlayerData.GetInstance();
        long number;
        bool isNumber = long.TryParse(value, NumberStyles.Integer, CultureInfo.InvariantCulture, out number);
        switch (field)
        {
            case "loginId": player.loginId = value; return true;
            case "socialId": player.socialId = value; return true;
            case "displayName": player.displayName = value; return true;
        }
        if (!isNumber)
            return false;
        switch (field)
        {
            case "level": player.level = (int)number; return true;
            case "currency0": player.currency0 = number; return true;
            case "money": player.money = number; return true;
            case "currency2": player.currency2 = (int)number; return true;
            case "auxValue": player.auxValue = (int)number; return true;
            case "userId": player.userId = (int)number; return true;
        }
        return false;
    }

    protected void Update()
    {
        foreach (KeyValuePair<int, string> step in steps)
        {
            if (step.Key == Time.frameCount)
                RunStep(step.Value);
        }
        if (afterRanking.Count > 0 && RankingsArrived())
        {
            var due = new List<string>(afterRanking);
            afterRanking.Clear();
            foreach (string step in due)
                RunStep(step);
        }
    }

    static bool RankingsArrived()
    {
        ServerConnectionManager connection = ServerConnectionManager.GetInstance();
        RankManager ranks = RankManager.GetInstance();
        return connection.IsLoggedIn() && ranks.GetRankingState((VMNetworkFrameworkCS.RankingType)0) != null &&
               ranks.GetRankingState((VMNetworkFrameworkCS.RankingType)1) != null;
    }

    void RunStep(string step)
    {
        int id = ++stepNumber;
        Debug.Log("harness step " + id + " frame " + Time.frameCount + " " + step);
        string[] parts = step.Split(new[] { ' ' }, 2);
        string args = parts.Length > 1 ? parts[1] : "";
        PopupController popups = PopupController.GetInstance();
        PanelPopupMessage message = popups.messagePopup;
        try
        {
            switch (parts[0])
            {
                case "open":
                    PanelBase panel = FindPanel(args);
                    if (panel == null)
                        Debug.LogError("harness no panel named " + args);
                    else
                        PanelManager.ShowPanel(panel);
                    break;
                case "language":
                    Localization.instance.currentLanguage = args;
                    break;
                case "message.connection": popups.ShowMessageB(Callback(id, "confirm")); break;
                case "message.title": popups.ShowMessageA(Callback(id, "confirm")); break;
                case "message.plain": popups.ShowMessageC(Callback(id, "confirm")); break;
                case "message.question": message.ShowQuestion(Callback(id, "confirm")); break;
                case "message.code": popups.ShowPopupWithArgs(Int(args), Callback(id, "confirm")); break;
                case "message.confirm":
                    popups.ShowMessageWithTwoHandlers(args, Callback(id, "confirm"), Callback(id, "cancel"));
                    break;
                case "message.period":
                {
                    string[] period = args.Split(new[] { ' ' }, 3);
                    popups.ShowMessageWithValues(period.Length > 2 ? period[2] : "", Int(period[0]), Int(period[1]), Callback(id, "confirm"));
                    break;
                }
                case "message.server":
                {
                    string[] notice = args.Split(new[] { ' ' }, 2);
                    popups.ShowMessageWithPendingHandler(notice.Length > 1 ? notice[1] : "", (byte)Int(notice[0]));
                    break;
                }
                case "message.texts":
                {
                    string[] texts = args.Split(new[] { '|' }, 2);
                    popups.ShowMessageWithTexts(texts[0], texts.Length > 1 ? texts[1] : "", Callback(id, "confirm"));
                    break;
                }
                case "pending": popups.SetPendingHandler(Callback(id, "pending")); break;
                case "reply":
                {
                    var reply = FindPanel("PanelReplyPopup") as PanelReplyPopup;
                    PanelManager.ShowPanel(reply);
                    reply.onReply += Callback(id, "reply");
                    break;
                }
                case "reward":
                {
                    string[] values = args.Split(' ');
                    popups.QueueRewardMessage(Int(values[0]), Int(values[1]), Int(values[2]));
                    break;
                }
                case "chips": PlayerData.GetInstance().SetMoney(Int(args)); break;
                case "level": PlayerData.GetInstance().level = Int(args); break;
                case "levelrow":
                {
                    string[] row = args.Split(' ');
                    int rowLevel = Int(row[0]);
                    AccountInfoManager.GetInstance().AddLevel(new AccountInfoManager.LevelInfo(rowLevel, rowLevel, 100,
                        Int(row[1]), Int(row[2]), Int(row[3]), Int(row[4])));
                    break;
                }
                case "close":
                {
                    PanelBase shown = FindPanel(args);
                    if (shown == null)
                        Debug.LogError("harness no panel named " + args);
                    else
                        shown.Close();
                    break;
                }
                case "timer": PlayerData.GetInstance().SetTimerEnd(Int(args)); break;
                case "ball":
                {
                    string[] ball = args.Split(new[] { ' ' }, 2);
                    string ballName = ball.Length > 1 ? ball[1] : "";
                    BallInfoManager.GetInstance().GetBalls().Add(new BallInfo(Int(ball[0]), ballName, ballName, ballName,
                        0f, 0f, 0f, 0f, 0f, 0f, ""));
                    break;
                }
                case "offer":
                {
                    string[] o = args.Split(' ');
                    ShopInfoManager.GetInstance().AddBallOffer(new BallOfferInfo
                    {
                        name = o[0], id = Int(o[1]), ballId = Int(o[2]), levelThreshold = Int(o[3]), currencyBelow = Int(o[4]),
                        priceBelow = Int(o[5]), currencyFrom = Int(o[6]), priceFrom = Int(o[7]), order = Int(o[8]),
                        onSale = Int(o[9]), newMarker = Int(o[10]),
                    });
                    break;
                }
                case "own": PlayerEquipment.GetInstance().AddBall(Int(args)); break;
                case "pinset":
                {
                    string[] pin = args.Split(new[] { ' ' }, 2);
                    string pinName = pin.Length > 1 ? pin[1] : "";
                    BallInfoManager.GetInstance().GetPinSets().Add(new PinInfo(Int(pin[0]), pinName, pinName, pinName, pinName));
                    break;
                }
                case "pinoffer":
                {
                    string[] o = args.Split(' ');
                    ShopInfoManager.GetInstance().AddPinOffer(new PinOfferInfo
                    {
                        name = o[0], id = Int(o[1]), pinSetId = Int(o[2]), currency = Int(o[3]), price = Int(o[4]),
                        onSale = Int(o[5]) != 0, order = Int(o[6]), newMarker = Int(o[7]),
                    });
                    break;
                }
                case "ownpins": PlayerEquipment.GetInstance().AddPin(Int(args)); break;
                case "product":
                {
                    // product <id> <type> <store id> <price in cents> <order> <discount> <sale kind> <amount> <normal amount> <name...>
                    string[] p = args.Split(new[] { ' ' }, 10);
                    int productId = Int(p[0]);
                    ShopInfoManager.GetInstance().AddProduct(new CashShopInfo
                    {
                        id = productId, productType = (CommonDefine.ProductType)Int(p[1]), storeProductId = p[2],
                        price = Int(p[3]) * 0.01f, referenceAmount = Int(p[3]) * 0.02f, order = Int(p[4]), newMarker = Int(p[5]),
                        saleKind = Int(p[6]), packageId = productId, repeatable = true, onSale = true,
                        text1 = p.Length > 9 ? p[9] : "",
                    }, new PackageItemInfo { packageId = productId, itemType = 0, amount = Int(p[7]), value = Int(p[8]) });
                    break;
                }
                case "saleend":
                {
                    string[] end = args.Split(' ');
                    ShopInfoManager.GetInstance().SetProductEndTime(Int(end[0]), Int(end[1]));
                    break;
                }
                case "shop": ShopUI.GetInstance().Open(Int(args)); break;
                case "stage":
                {
                    string[] stage = args.Split(' ');
                    StageInfoManager.GetInstance().AddStage(new StageInfo
                    {
                        id = Int(stage[0]), requiredBalance = Int(stage[1]), amount2 = Int(stage[2]), value1 = Int(stage[3]),
                    });
                    break;
                }
                case "invite":
                {
                    string[] request = args.Split(' ');
                    MatchInvite.GetInstance().OnIncoming(request[0], 7, request[1], "", "2", Int(request[3]), Int(request[2]),
                                                         Int(request[4]), false, "", 0);
                    break;
                }
                case "friends":
                {
                    string[] counts = args.Split(' ');
                    FriendManager friends = FriendManager.GetInstance();
                    var picture = new Texture2D(2, 2);
                    SocialManager social = SocialManager.GetInstance();
                    int playing = Int(counts[0]);
                    for (int i = 0; i < playing + Int(counts[1]); ++i)
                    {
                        string friendId = "f" + i.ToString(CultureInfo.InvariantCulture);
                        var friend = new SocialFriend(friendId, "Friend " + i.ToString(CultureInfo.InvariantCulture), "", false, i < playing, i, 0);
                        if (i < playing)
                            friends.AddFriend(friend);
                        else
                            social.invitableFriends.Add(friend);
                        // No picture download: the default picture stands in.
                        social.pictureCache[friendId] = picture;
                    }
                    break;
                }
                case "social":
                    // The social network's stand-in, initialised as the boot phase does.
                    SocialManager.GetInstance().Init(() => Debug.Log("harness social ready frame " + Time.frameCount));
                    break;
                case "offers":
                {
                    int count = Int(args);
                    for (int i = 0; i < count; ++i)
                    {
                        int ballId = 1000 + i;
                        string ballName = "Ball " + i.ToString(CultureInfo.InvariantCulture);
                        BallInfoManager.GetInstance().GetBalls().Add(new BallInfo(ballId, ballName, ballName, ballName, 0f, 0f, 0f, 0f, 0f, 0f, ""));
                        ShopInfoManager.GetInstance().AddBallOffer(new BallOfferInfo
                        {
                            name = "ball." + i.ToString(CultureInfo.InvariantCulture), id = ballId, ballId = ballId, levelThreshold = i % 10,
                            currencyBelow = 0, priceBelow = 100 * i, currencyFrom = 1, priceFrom = 1000 * i, order = i, onSale = 1,
                            newMarker = i % 3,
                        });
                    }
                    break;
                }
                case "mission":
                {
                    string[] mission = args.Split(' ');
                    MissionManager missions = MissionManager.GetInstance();
                    missions.rewards.Clear();
                    string[] kinds = mission[1].Split(',');
                    for (int i = 0; i < kinds.Length; ++i)
                        missions.rewards.Add(i + 1, new MissionRewardInfo(i + 1, Int(kinds[i]), 0, 100 * (i + 1)));
                    missions.SetStep(Int(mission[0]));
                    missions.SetTimer(24 * 60 * 60);
                    break;
                }
                case "graderow":
                {
                    string[] row = args.Split(new[] { ' ' }, 4);
                    int grade = Int(row[0]);
                    AccountInfoManager.GetInstance().AddGrade(new AccountInfoManager.GradeInfo(grade, row[3], grade,
                        long.Parse(row[1], CultureInfo.InvariantCulture), long.Parse(row[2], CultureInfo.InvariantCulture), grade));
                    break;
                }
                case "friendrequest": FriendManager.GetInstance().AddFriendId(Int(args)); break;
                case "befriend":
                {
                    string key = "friend-" + args.Trim();
                    FriendManager.GetInstance().AddFriend(new SocialFriend(key, "Friend " + args.Trim(), "", false, true, Int(args), 0));
                    break;
                }
                case "flags":
                {
                    InGameItemController items = InGameItemController.GetInstance();
                    if (items == null)
                        items = new GameObject("Game Record").AddComponent<InGameItemController>();
                    string[] marks = args.Trim().Split(' ');
                    var standing = new bool[marks.Length];
                    for (int i = 0; i < marks.Length; ++i)
                        standing[i] = marks[i] == "1";
                    items.SetStandingAtTurnStart(standing);
                    break;
                }
                case "link": PlayerData.GetInstance().socialId = args.Trim(); break;
                case "lobby": RunLobbyStep(args); break;
                case "server":
                {
                    // The game server's peer, logged in with the fixture's login id.
                    int colon = args.LastIndexOf(':');
                    ServerConnectionManager.GetInstance().Connect(args.Substring(0, colon), (ushort)Int(args.Substring(colon + 1)));
                    break;
                }
                case "roulette": RunRouletteStep(); break;
                case "onranking": afterRanking.Add(args); break;
                case "lottery":
                {
                    string[] entry = args.Split(' ');
                    var reward = new VMNetworkFrameworkCS.CReward();
                    reward.rewardType = (VMNetworkFrameworkCS.RewardType)Int(entry[0]);
                    reward.itemId = Int(entry[1]);
                    reward.amount = Int(entry[2]);
                    RandomTable.GetInstance().Add(reward);
                    break;
                }
                case "rankgrade":
                {
                    string[] grade = args.Split(new[] { ' ' }, 7);
                    RankManager.GetInstance().AddGrade(new RankingGradeInfo
                    {
                        grade = (short)Int(grade[0]), pointLow = Int(grade[1]), pointHigh = Int(grade[2]),
                        rewardKind = Int(grade[3]), rewardAmount = Int(grade[4]), icon = grade[5], name = grade.Length > 6 ? grade[6] : "",
                    });
                    break;
                }
                case "plugins":
                    new GameObject("PluginManager").AddComponent<PluginManager>();
                    new GameObject("ReelImpactHost").AddComponent<ReelImpactPlugin>();
                    break;
                case "webapi": VMApi.GetInstance(); break;
                case "config":
                {
                    string[] setting = args.Split(new[] { ' ' }, 2);
                    GameConfig.GetInstance().Set(setting[0], setting.Length > 1 ? setting[1] : "");
                    break;
                }
                case "cash":
                {
                    string[] c = args.Split(' ');
                    var product = new CashShopInfo
                    {
                        id = Int(c[0]), storeProductId = c[1], text1 = c[1], productType = (CommonDefine.ProductType)Int(c[2]),
                        packageId = Int(c[3]), price = Int(c[6]) * 0.01f, repeatable = true, onSale = true,
                    };
                    ShopInfoManager.GetInstance().AddProduct(product,
                        new PackageItemInfo { packageId = product.packageId, itemType = Int(c[4]), amount = Int(c[5]) });
                    break;
                }
                case "chipsneeded":
                {
                    var chips = FindPanel("PanelPopupChipsNeeded") as PanelPopupChipsNeeded;
                    chips.TargetGrade = Int(args);
                    PanelManager.ShowPanel(chips);
                    break;
                }
                case "daily": popups.ShowDailyPopup(); break;
                case "dailycheck": popups.ShowDailyCheckPopup(); break;
                case "invited": PlayerData.GetInstance().AddInvited(args.Trim(), false); break;
                case "rewardrow":
                {
                    string[] r = args.Split(' ');
                    var type = (CommonDefine.RewardType)Int(r[0]);
                    AccountRewardManager.GetInstance().rewards[type] = new AccountRewardInfo(Int(r[0]), Int(r[1]), 0, Int(r[2]), 0);
                    break;
                }
                default:
                    if (!RunExtraStep(parts[0], args))
                        Debug.LogError("harness unknown step " + parts[0]);
                    break;
            }
        }
        catch (Exception exception)
        {
            Debug.LogError("harness step " + id + " failed: " + exception.Message);
        }
    }

    // The level's lobby phase entered and left as the phase manager does it, or asked for a screen.
    static void RunLobbyStep(string args)
    {
        var lobby = (LobbyPhase)FindObjectOfType(typeof(LobbyPhase));
        if (lobby == null)
        {
            // An inactive phase object is found through its panels' owner in the level.
            foreach (LobbyPhase found in Resources.FindObjectsOfTypeAll(typeof(LobbyPhase)))
                lobby = found;
        }
        if (lobby == null)
        {
            Debug.LogError("harness the level has no lobby phase");
            return;
        }
        string[] words = args.Split(' ');
        switch (words[0])
        {
            case "enter":
                if (lobby.GetEnterCount() == 0)
                    lobby.Init();
                lobby.gameObject.SetActive(true);
                lobby.Enter();
                break;
            case "leave":
                lobby.Exit();
                lobby.gameObject.SetActive(false);
                PanelManager.CloseAllPanels();
                break;
            case "screen": LobbyPhase.SetPendingScreen(Int(words[1])); break;
            default: Debug.LogError("harness unknown lobby step " + words[0]); return;
        }
        var open = new List<string>();
        foreach (PanelBase panel in new PanelBase[] { lobby.basePanel, lobby.topBar, lobby.homePanel, lobby.homeSidePanel,
                                                      lobby.matchPanel, lobby.screen2Panel })
        {
            if (panel != null && panel.gameObject.activeSelf)
                open.Add(panel.name);
        }
        Debug.Log("harness frame " + Time.frameCount + " lobby " + words[0] + " screen " + lobby.GetCurrentScreen() +
                  " open: " + string.Join(", ", open.ToArray()));
    }

    // Phase 11 entered on the level's roulette as the phase manager does it.
    static void RunRouletteStep()
    {
        RoulettePhase roulette = null;
        foreach (RoulettePhase found in Resources.FindObjectsOfTypeAll(typeof(RoulettePhase)))
            roulette = found;
        if (roulette == null)
        {
            Debug.LogError("harness the level has no roulette phase");
            return;
        }
        if (roulette.GetEnterCount() == 0)
            roulette.Init();
        roulette.gameObject.SetActive(true);
        roulette.Enter();
    }

    protected static int Int(string text)
    {
        return int.Parse(text.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    protected static Action Callback(int id, string role)
    {
        return () => Debug.Log("harness callback " + id + " " + role + " frame " + Time.frameCount);
    }

    protected PanelBase FindPanel(string panelName)
    {
        foreach (PanelBase panel in uiRoot.GetComponentsInChildren<PanelBase>(true))
        {
            if (panel.name == panelName)
                return panel;
        }
        return null;
    }

    protected void LateUpdate()
    {
        if (timing)
        {
            if (frameClock.IsRunning)
                Debug.Log("harness frametime " + Time.frameCount + " " +
                          ((long)(frameClock.Elapsed.TotalMilliseconds * 1000)).ToString(CultureInfo.InvariantCulture));
            frameClock.Reset();
            frameClock.Start();
        }
        if (uiRoot == null || uiCamera == null)
            return;
        var seen = new HashSet<string>();
        foreach (PanelBase panel in uiRoot.GetComponentsInChildren<PanelBase>(true))
        {
            bool panelShown = panel.gameObject.activeInHierarchy && panel.IsShown();
            Report(seen, "panel " + panel.name, panelShown ? "shown" : "hidden");
            foreach (Collider button in panel.GetComponentsInChildren<Collider>(true))
            {
                string path = PathBelowPanel(button.transform);
                if (panelShown && button.gameObject.activeInHierarchy && button.enabled)
                {
                    Vector3 centre = uiCamera.WorldToScreenPoint(button.bounds.center);
                    Report(seen, "button " + path, string.Format(CultureInfo.InvariantCulture, "{0} {1}",
                        Mathf.RoundToInt(centre.x), Mathf.RoundToInt(Screen.height - centre.y)));
                }
                else
                {
                    Report(seen, "button " + path, "hidden");
                }
            }
            foreach (UILabel label in panel.GetComponentsInChildren<UILabel>(true))
            {
                if (panelShown && label.gameObject.activeInHierarchy)
                    Report(seen, "label " + PathBelowPanel(label.transform), label.text.Replace("\n", "\\n"));
            }
        }
        PlayerData player = PlayerData.GetInstance();
        Report(seen, "balances", player.currency0.ToString(CultureInfo.InvariantCulture) + " " +
                                 player.money.ToString(CultureInfo.InvariantCulture));
        foreach (string path in watched)
        {
            Transform found = FindBelowPanels(path);
            Report(seen, "active " + path, found != null && found.gameObject.activeInHierarchy ? "true" : "false");
        }
        foreach (string path in clipsWatched)
        {
            Transform found = FindBelowPanels(path);
            Animation animation = found != null ? found.GetComponent<Animation>() : null;
            string playing = "none";
            if (animation != null)
            {
                foreach (AnimationState state in animation)
                {
                    if (animation.IsPlaying(state.name))
                        playing = state.name;
                }
            }
            Report(seen, "clip " + path, playing);
        }
    }

    void Report(HashSet<string> seen, string what, string state)
    {
        seen.Add(what);
        string previous;
        if (lastLogged.TryGetValue(what, out previous) && previous == state)
            return;
        lastLogged[what] = state;
        Debug.Log("harness frame " + Time.frameCount + " " + what + " " + state);
    }

    protected Transform FindBelowPanels(string path)
    {
        string[] parts = path.Split(new[] { '/' }, 2);
        PanelBase panel = FindPanel(parts[0]);
        if (panel == null)
            return null;
        return parts.Length > 1 ? panel.transform.Find(parts[1]) : panel.transform;
    }

    // The object's path from its panel down ("PanelPopupMessage/MessageButton0"): panels move
    // between the panel manager's levels, so paths from the root would change.
    static string PathBelowPanel(Transform target)
    {
        string path = target.name;
        Transform current = target;
        while (current.GetComponent<PanelBase>() == null && current.parent != null)
        {
            current = current.parent;
            path = current.name + "/" + path;
        }
        return path;
    }
}

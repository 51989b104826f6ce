using System.Collections.Generic;
using KorvaEngine;

// One request to open a panel on a level: the panel becomes the level's current one, its
// companions open with it.
public class PanelRequest
{
    public PanelBase panel;
    public PanelBase[] companions;
    // Open with OpenReverse instead of Open.
    public bool reverse;

    public PanelRequest(PanelBase panel, PanelBase[] companions, bool reverse)
    {
        this.panel = panel;
        this.companions = companions;
        this.reverse = reverse;
    }
}

// Places screens and popups on sixteen levels in front of the UI camera. Each level has a root
// under every kit anchor, one current panel, a queue of open requests and the panels opened on
// it; a new level hides the one below and its full-screen collider keeps touches from it, and
// while the current panel animates a touch blocker swallows touches. Created on first use.
public class PanelManager : MonoBehaviour
{
    public const string ObjectName = "PanelManager";
    public const string BlockerName = "PanelTouchBlocker";
    // The layer of the orthographic UI camera the levels are built for.
    public const string UiLayerName = "UI";
    const int CentreSide = (int)UIAnchor.Side.Center;

    List<PanelBase> currentPanels = new List<PanelBase>();
    List<Queue<PanelRequest>> levelQueues = new List<Queue<PanelRequest>>();
    List<List<PanelBase>> levelPanels = new List<List<PanelBase>>();
    // Anchor side -> the level roots under that anchor, level 0 first.
    Dictionary<int, List<GameObject>> levelRoots = new Dictionary<int, List<GameObject>>();
    GameObject touchBlocker;
    int maxLevels = 16;
    float levelStep = -135f;
    float blockerDepth = -950f;
    float anchorPushBack = 1000f;
    bool initialised;
    int level;

    static PanelManager instance;

    public static PanelManager GetInstance()
    {
        if (instance != null)
            return instance;
        instance = (PanelManager)Object.FindObjectOfType(typeof(PanelManager));
        if (instance == null)
        {
            var managerObject = new GameObject(ObjectName);
            instance = managerObject.AddComponent<PanelManager>();
        }
        // A manager placed in the scene builds its levels on first use too.
        instance.Init();
        return instance;
    }

    public static void OpenPanel(PanelBase panel) { GetInstance().OpenPanel(panel, null, false); }
    public static void OpenPanel(PanelBase panel, PanelBase[] companions) { GetInstance().OpenPanel(panel, companions, false); }
    public static void ShowPanel(PanelBase panel) { GetInstance().OpenPanel(panel, null, true); }
    public static void ShowPanel(PanelBase panel, PanelBase[] companions) { GetInstance().OpenPanel(panel, companions, true); }
    public static void OpenPanelReverse(PanelBase panel) { GetInstance().OpenReverse(panel, null); }
    public static void OpenPanelReverse(PanelBase panel, PanelBase[] companions) { GetInstance().OpenReverse(panel, companions); }
    public static void CloseAllPanels() { GetInstance().CloseAll(); }

    // Level 0 with no current panel and nothing queued.
    public static bool IsIdle()
    {
        PanelManager manager = GetInstance();
        if (!manager.HasLevels())
            return true;
        return manager.level == 0 && manager.CurrentPanel() == null && manager.CurrentQueue().Count == 0;
    }

    public static bool IsBlocking()
    {
        GameObject blocker = GetInstance().touchBlocker;
        return blocker != null && blocker.activeSelf;
    }

    public static int GetLevel() { return GetInstance().level; }
    public static PanelBase GetCurrentPanel() { return GetInstance().CurrentPanel(); }

    public void Init()
    {
        if (initialised)
            return;
        BuildLevels();
        initialised = true;
    }

    public void BuildLevels()
    {
        int uiLayer = LayerMask.NameToLayer(UiLayerName);
        UICamera uiCamera = null;
        foreach (UICamera candidate in (UICamera[])Object.FindObjectsOfType(typeof(UICamera)))
        {
            Camera cam = candidate.GetComponent<Camera>();
            if (cam != null && cam.orthographic && candidate.gameObject.layer == uiLayer)
            {
                uiCamera = candidate;
                break;
            }
        }
        if (uiCamera == null)
        {
            Debug.LogError("PanelManager: no orthographic UICamera on the \"" + UiLayerName +
                           "\" layer; panels cannot be placed on levels");
            return;
        }
        Transform uiRoot = uiCamera.transform;
        int layer = uiCamera.gameObject.layer;

        var sideParents = new Dictionary<int, Transform>();
        var sides = new List<int>();
        for (int i = 0; i < uiRoot.childCount; ++i)
        {
            Transform child = uiRoot.GetChild(i);
            UIAnchor anchor = child.GetComponent<UIAnchor>();
            if (anchor == null || sideParents.ContainsKey((int)anchor.side))
                continue;
            int side = (int)anchor.side;
            levelRoots[side] = new List<GameObject>();
            sideParents[side] = child;
            sides.Add(side);
            Vector3 position = child.localPosition;
            position.z += anchorPushBack;
            child.localPosition = position;
        }
        if (sides.Count == 0)
        {
            levelRoots[CentreSide] = new List<GameObject>();
            sideParents[CentreSide] = uiRoot;
            sides.Add(CentreSide);
        }

        foreach (int side in sides)
        {
            Transform parent = sideParents[side];
            float z = 0f;
            for (int i = 0; i < maxLevels; ++i)
            {
                GameObject root = MakeChild(i.ToString(), parent, new Vector3(0f, 0f, z), layer);
                // Stops touches from reaching the levels below while this level is active.
                if (i > 0 && side == CentreSide)
                    AddBox(root, new Vector3(0f, 0f, -levelStep * 0.5f));
                z += levelStep;
                root.SetActive(i == 0);
                levelRoots[side].Add(root);
                while (currentPanels.Count <= i)
                {
                    currentPanels.Add(null);
                    levelPanels.Add(new List<PanelBase>());
                    levelQueues.Add(new Queue<PanelRequest>());
                }
            }
            if (side == CentreSide)
            {
                touchBlocker = MakeChild(BlockerName, parent, new Vector3(0f, 0f, blockerDepth), layer);
                AddBox(touchBlocker, Vector3.zero);
                touchBlocker.SetActive(false);
            }
        }
    }

    static GameObject MakeChild(string name, Transform parent, Vector3 localPosition, int layer)
    {
        var made = new GameObject(name);
        Transform madeTransform = made.transform;
        madeTransform.parent = parent;
        madeTransform.localPosition = localPosition;
        madeTransform.localRotation = Quaternion.identity;
        madeTransform.localScale = Vector3.one;
        made.layer = layer;
        return made;
    }

    static void AddBox(GameObject target, Vector3 centre)
    {
        BoxCollider box = target.AddComponent<BoxCollider>();
        box.center = centre;
        box.size = new Vector3(2000f, 2000f, 0.1f);
    }

    public void Update()
    {
        ProcessRequests();
    }

    public void ProcessRequests()
    {
        if (!HasLevels())
            return;
        PanelBase current = CurrentPanel();
        if (current != null && (current.IsReleasing() || !current.gameObject.activeSelf))
            currentPanels[level] = null;
        // A destroyed panel counts as none.
        if (CurrentPanel() == null)
        {
            currentPanels[level] = null;
            if (CurrentQueue().Count > 0)
                RunRequest(CurrentQueue().Dequeue());
            else
                PopLevel();
        }
        if (touchBlocker != null)
        {
            PanelBase now = CurrentPanel();
            touchBlocker.SetActive(now != null && now.IsAnimating());
        }
    }

    public void OpenPanel(PanelBase panel, PanelBase[] companions, bool newLevel)
    {
        if (panel == null || !HasLevels())
            return;
        // A popup asked for again while it is up (two quick taps on its opener) stays one popup:
        // a second level would hold it twice and need two closes.
        if (newLevel && IsUpOrQueued(panel))
        {
            Debug.Log("PanelManager: " + panel.name + " is open already");
            return;
        }
        if (newLevel)
            PushLevel();
        Enqueue(new PanelRequest(panel, companions, false));
    }

    // The current panel of a level (not closing) or waiting in a level's queue.
    public bool IsUpOrQueued(PanelBase panel)
    {
        for (int i = 0; i <= level; ++i)
        {
            PanelBase current = currentPanels[i];
            if (current == panel && current.IsActiveSelf() && !current.IsReleasing() && !current.IsClosing())
                return true;
            foreach (PanelRequest request in levelQueues[i])
            {
                if (request.panel == panel)
                    return true;
            }
        }
        return false;
    }

    public void OpenReverse(PanelBase panel, PanelBase[] companions)
    {
        if (panel == null || !HasLevels())
            return;
        Enqueue(new PanelRequest(panel, companions, true));
    }

    void Enqueue(PanelRequest request)
    {
        if (CurrentPanel() == null && CurrentQueue().Count == 0)
            RunRequest(request);
        else
            CurrentQueue().Enqueue(request);
    }

    public void RunRequest(PanelRequest request)
    {
        List<PanelBase> panels = CurrentList();
        currentPanels[level] = request.panel;
        AttachToLevel(request.panel);
        if (!panels.Contains(request.panel))
            panels.Add(request.panel);
        if (request.companions != null)
        {
            foreach (PanelBase companion in request.companions)
            {
                if (companion == null)
                    continue;
                AttachToLevel(companion);
                if (request.reverse)
                    companion.OpenReverse();
                else
                    companion.Open();
                if (!panels.Contains(companion))
                    panels.Add(companion);
            }
        }
        if (request.reverse)
            request.panel.OpenReverse();
        else
            request.panel.Open();
    }

    // Moves the panel under its anchor's root of the current level, keeping its local layout.
    public void AttachToLevel(PanelBase panel)
    {
        if (panel.IsOutsideUiCamera())
            return;
        Transform panelTransform = panel.transform;
        Vector3 position = panelTransform.localPosition;
        Vector3 scale = panelTransform.localScale;
        Quaternion rotation = panelTransform.localRotation;
        panelTransform.parent = GetLevelRoot(panel.GetAnchorSide(), level);
        panelTransform.localPosition = position;
        panelTransform.localScale = scale;
        panelTransform.localRotation = rotation;
    }

    public Transform GetLevelRoot(int side, int rootLevel)
    {
        List<GameObject> roots;
        if (!levelRoots.TryGetValue(side, out roots))
            roots = levelRoots[CentreSide];
        return roots[rootLevel].transform;
    }

    public void PushLevel()
    {
        int next = Mathf.Min(level + 1, maxLevels - 1);
        if (next != level)
            SetLevelActive(true, next);
        RefreshLevelPanels(false);
        level = next;
    }

    public void PopLevel()
    {
        int next = Mathf.Max(0, level - 1);
        if (next != level)
            SetLevelActive(false, level);
        level = next;
        RefreshLevelPanels(true);
    }

    // Shows or hides, without animation, every open panel of the current level; closed and
    // destroyed ones leave its list.
    public void RefreshLevelPanels(bool show)
    {
        List<PanelBase> panels = CurrentList();
        var gone = new List<PanelBase>();
        foreach (PanelBase panel in panels)
        {
            if (panel == null || !panel.gameObject.activeSelf)
                gone.Add(panel);
            else if (show)
                panel.ShowWithoutAnimation();
            else
                panel.HideWithoutAnimation();
        }
        foreach (PanelBase panel in gone)
            panels.Remove(panel);
    }

    public void SetLevelActive(bool active, int rootLevel)
    {
        foreach (List<GameObject> roots in levelRoots.Values)
            roots[rootLevel].SetActive(active);
    }

    public void CloseAll()
    {
        if (!HasLevels())
            return;
        foreach (Queue<PanelRequest> queue in levelQueues)
            queue.Clear();
        foreach (List<PanelBase> panels in levelPanels)
        {
            foreach (PanelBase panel in panels)
            {
                if (panel != null)
                    panel.CloseImmediately();
            }
            panels.Clear();
        }
        // Every slot emptied at once: a slot left holding its closed panel would queue the next
        // popup of its level for a frame, and a popup opened in that frame would push a level
        // above it, covering the one asked for first.
        for (int i = 0; i < currentPanels.Count; ++i)
            currentPanels[i] = null;
        while (level > 0)
        {
            SetLevelActive(false, level);
            --level;
        }
    }

    bool HasLevels() { return currentPanels.Count == maxLevels; }
    PanelBase CurrentPanel() { return HasLevels() ? currentPanels[level] : null; }
    Queue<PanelRequest> CurrentQueue() { return levelQueues[level]; }
    List<PanelBase> CurrentList() { return levelPanels[level]; }
}

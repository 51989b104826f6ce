using System;
using KorvaEngine;

// Swaps the lane's scenery when another stage is selected: the new scenery prefab is made as an
// inactive copy, and a later frame destroys the old scenery and shows the new one. A scenery
// prefab that does not exist is reported and forgotten, and the old scenery stays.
public class StageSceneLoader : MonoBehaviour
{
    const string ObjectName = "StageSceneLoader";
    // The resource folder of the scenery prefabs.
    public const string PrefabFolder = "Stages/";

    static StageSceneLoader s_Instance;

    // Raised with the scenery each time one is shown (the one found at start, then every swap),
    // for the play code to register.
    public static event Action<StageScenery> onSceneryShown;

    string m_CurrentName = "";
    GameObject m_Current;
    string m_PendingName = "";
    GameObject m_Pending;
    string m_RequestedName = "";
    bool m_Initialized;
    // The current scenery's clips reached an active lane camera.
    bool m_ClipsApplied;

    public static StageSceneLoader GetInstance()
    {
        if (s_Instance != null)
            return s_Instance;
        var found = (StageSceneLoader)FindObjectOfType(typeof(StageSceneLoader));
        if (found == null)
            found = new GameObject(ObjectName).AddComponent<StageSceneLoader>();
        found.Install();
        return s_Instance;
    }

    // A load is pending or requested: the match start waits for the swap.
    public static bool IsLoading
    {
        get { return s_Instance != null && (s_Instance.HasPendingLoad() || s_Instance.m_RequestedName.Length > 0); }
    }

    void Awake()
    {
        Install();
    }

    void Install()
    {
        if (s_Instance == null)
            s_Instance = this;
        DontDestroyOnLoad(gameObject);
        Init();
    }

    void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }

    // Takes the scenery the scene already shows as the current one.
    void Init()
    {
        if (m_Initialized)
            return;
        m_Initialized = true;
        var scenery = (StageScenery)FindObjectOfType(typeof(StageScenery));
        if (scenery == null)
            return;
        m_Current = scenery.gameObject;
        m_CurrentName = scenery.gameObject.name;
        m_ClipsApplied = FindObjectOfType(typeof(LaneCamera)) != null;
        Announce(scenery);
    }

    static void Announce(StageScenery scenery)
    {
        if (scenery == null)
            return;
        scenery.ApplyCameraClips();
        PhaseManager phases = PhaseManager.GetInstance();
        scenery.UpdateMusic(phases != null ? phases.GetCurrentPhase() : -1);
        if (onSceneryShown != null)
            onSceneryShown(scenery);
    }

    // The phase manager's new phase: the scenery's music follows it, and the lane camera, inactive
    // outside the in-game phases when a scenery came, takes the scenery's clips on entering them.
    public static void OnPhaseChanged(int phaseId, bool inGame)
    {
        if (s_Instance == null)
            return;
        StageScenery scenery = s_Instance.GetCurrentScenery();
        if (scenery == null)
            return;
        if (inGame && !s_Instance.m_ClipsApplied)
        {
            scenery.ApplyCameraClips();
            s_Instance.m_ClipsApplied = true;
        }
        scenery.UpdateMusic(phaseId);
    }

    public static void OnPhaseMusicChanged(int phaseId)
    {
        StageScenery scenery = s_Instance != null ? s_Instance.GetCurrentScenery() : null;
        if (scenery != null)
            scenery.UpdateMusic(phaseId);
    }

    // The scenery shown now, or null; never makes a loader.
    public static GameObject GetLoadedScenery()
    {
        return s_Instance != null ? s_Instance.m_Current : null;
    }

    public void SetRequestedScenery(string name) { m_RequestedName = name ?? ""; }
    public string GetCurrentName() { return m_CurrentName; }
    public GameObject GetCurrentObject() { return m_Current; }
    public bool HasPendingLoad() { return m_PendingName.Length > 0; }

    public StageScenery GetCurrentScenery()
    {
        return m_Current != null ? m_Current.GetComponent<StageScenery>() : null;
    }

    void Update()
    {
        if (HasPendingLoad() && m_Pending != null)
            SwapScenery();
        if (!HasPendingLoad() && m_RequestedName.Length > 0)
        {
            string name = m_RequestedName;
            m_RequestedName = "";
            LoadScenery(name);
        }
    }

    void LoadScenery(string name)
    {
        if (name == m_CurrentName)
        {
            m_PendingName = "";
            return;
        }
        var prefab = Resources.Load(PrefabFolder + name, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            Debug.LogError("StageSceneLoader: no scenery prefab " + PrefabFolder + name + "; the scenery " + m_CurrentName + " stays");
            m_PendingName = "";
            return;
        }
        m_PendingName = name;
        m_Pending = (GameObject)Instantiate(prefab);
        m_Pending.name = name;
        m_Pending.SetActive(false);
    }

    void SwapScenery()
    {
        if (m_Current != null)
            DestroyImmediate(m_Current);
        // Behind a background screen the new scenery waits hidden, as the old one did.
        PhaseManager phases = PhaseManager.GetInstance();
        m_Pending.SetActive(phases == null || !phases.HasBackground());
        m_CurrentName = m_PendingName;
        m_Current = m_Pending;
        m_PendingName = "";
        m_Pending = null;
        m_ClipsApplied = FindObjectOfType(typeof(LaneCamera)) != null;
        Announce(m_Current.GetComponent<StageScenery>());
    }
}

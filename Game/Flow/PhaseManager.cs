using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using KorvaEngine;
using Object = KorvaEngine.Object;

// The chain of the game's twelve phases: finds each phase's component at start-up, runs its
// one-time set-up, and changes from one to the next: leaves the old phase, closes every panel,
// enters the new one and switches the music and the phase's background screen.
public class PhaseManager : MonoBehaviour
{
    // The phase class of each phase id.
    static readonly string[] PhaseClassNames = {
        "BootPhase", "StartPhase", "TitlePhase", "LobbyPhase", "MatchReadyPhase", "MatchPlayPhase",
        "MatchResultPhase", "StageReadyPhase", "StagePlayPhase", "StageResultPhase", "SlotMachinePhase",
        "RoulettePhase",
    };

    public PhaseSetting[] phaseSettings;
    // Active only in the in-game phases 4 to 9.
    public GameObject inGameRoot;
    // In registration order, which InitPhases keeps.
    List<KeyValuePair<CommonDefine.Phase, PhaseBase>> phases = new List<KeyValuePair<CommonDefine.Phase, PhaseBase>>();
    PanelBase currentBackground;
    AudioClip currentMusic;
    int previousPhase = -1;
    int currentPhase = -1;
    // The phase music PauseMusic stopped where it stood; null while none is paused.
    AudioClip pausedMusic;

    static PhaseManager instance;

    // Null before the component woke; never created on demand.
    public static PhaseManager GetInstance() { return instance; }

    void Awake()
    {
        instance = this;
    }

    void Start()
    {
        RegisterPhases();
        InitPhases();
    }

    // A phase's class is found by its name, in any namespace, in the game's assembly or one built
    // on it; of several classes of that name, the first with a component in the scene is the phase.
    public void RegisterPhases()
    {
        List<Type> phaseTypes = PhaseTypes();
        for (int id = 0; id < PhaseClassNames.Length; ++id)
        {
            foreach (Type type in phaseTypes)
            {
                if (type.Name != PhaseClassNames[id])
                    continue;
                var phase = (PhaseBase)Object.FindObjectOfType(type);
                if (phase != null)
                {
                    Register((CommonDefine.Phase)id, phase);
                    break;
                }
            }
        }
    }

    static List<Type> PhaseTypes()
    {
        Assembly game = typeof(PhaseBase).Assembly;
        string gameName = game.GetName().Name;
        var found = new List<Type>();
        foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
        {
            bool onGame = assembly == game;
            foreach (AssemblyName reference in assembly.GetReferencedAssemblies())
                onGame |= reference.Name == gameName;
            if (!onGame)
                continue;
            foreach (Type type in LoadableTypes(assembly))
            {
                if (type != null && type.IsSubclassOf(typeof(PhaseBase)) && !type.IsAbstract)
                    found.Add(type);
            }
        }
        return found;
    }

    // An assembly whose references are not all loaded still gives the types that load.
    static Type[] LoadableTypes(Assembly assembly)
    {
        try
        {
            return assembly.GetTypes();
        }
        catch (ReflectionTypeLoadException e)
        {
            return e.Types;
        }
    }

    // A second registration under the same id is ignored.
    public void Register(CommonDefine.Phase id, PhaseBase phase)
    {
        if (phase == null || Find(id) != null)
            return;
        phases.Add(new KeyValuePair<CommonDefine.Phase, PhaseBase>(id, phase));
        phase.gameObject.SetActive(false);
    }

    public void InitPhases()
    {
        foreach (KeyValuePair<CommonDefine.Phase, PhaseBase> entry in phases)
        {
            entry.Value.Init();
            entry.Value.gameObject.SetActive(false);
        }
        ChangePhase((int)CommonDefine.Phase.Boot);
    }

    // May be called from inside another phase's OnPhaseEnter: the steps then nest, and the outer
    // call's music and background follow the phase that is current once the inner one is done.
    public void ChangePhase(int id)
    {
        PhaseBase old = GetPhase(currentPhase);
        if (old != null)
        {
            old.Exit();
            old.gameObject.SetActive(false);
        }
        // The shop keeps its own history and notices, and the invitation holder its reply
        // handler: closed by the panel manager alone, the shop would count itself open (no
        // notices reported, a later opening taken for a page change).
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            shop.CloseAll();
        InvitePopup invites = InvitePopup.GetInstance();
        if (invites != null)
            invites.CloseAll();
        PanelManager.CloseAllPanels();
        PopupController popups = PopupController.FindExisting();
        if (popups != null)
            popups.CloseMarkedPopups();
        previousPhase = currentPhase;
        currentPhase = id;
        if (inGameRoot != null)
            inGameRoot.SetActive(IsInGamePhase(id));
        StageSceneLoader.OnPhaseChanged(id, IsInGamePhase(id));
        PhaseBase next = GetPhase(id);
        if (next != null)
        {
            next.gameObject.SetActive(true);
            next.Enter();
        }
        PlayPhaseMusic(currentPhase);
        // A change of phase music stops every music channel, the scenery's loop with it: the
        // scenery starts it again in the phases it plays in.
        StageSceneLoader.OnPhaseMusicChanged(currentPhase);
    }

    public PhaseBase GetPhase(int id)
    {
        return Find((CommonDefine.Phase)id);
    }

    PhaseBase Find(CommonDefine.Phase id)
    {
        foreach (KeyValuePair<CommonDefine.Phase, PhaseBase> entry in phases)
        {
            if (entry.Key == id)
                return entry.Value;
        }
        return null;
    }

    public bool IsInGamePhase(int id)
    {
        return id >= (int)CommonDefine.Phase.MatchReady && id <= (int)CommonDefine.Phase.StageResult;
    }

    public int GetCurrentPhase() { return currentPhase; }
    public bool HasBackground() { return currentBackground != null; }
    public int GetPreviousPhase() { return previousPhase; }

    public int GetCurrentEnterCount()
    {
        PhaseBase current = GetPhase(currentPhase);
        return current != null ? current.GetEnterCount() : 0;
    }

    // True pauses the playing phase music where it stands; false plays that music on from there.
    // A change to another music in between ends the pause: that music plays as it started.
    public void PauseMusic(bool pause)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null || currentMusic == null)
            return;
        if (pause)
        {
            if (!sound.IsPlaying(currentMusic))
                return;
            sound.PauseMusic(currentMusic);
            pausedMusic = currentMusic;
            return;
        }
        AudioClip paused = pausedMusic;
        pausedMusic = null;
        if (paused == currentMusic)
            sound.ResumeMusic(paused);
    }

    // The same music in two phases plays on across the change.
    public void PlayPhaseMusic(int id)
    {
        AudioClip music = null;
        PanelBase background = null;
        if (phaseSettings != null)
        {
            foreach (PhaseSetting setting in phaseSettings)
            {
                if (setting != null && setting.phaseId == id)
                {
                    music = setting.music;
                    background = setting.background;
                    break;
                }
            }
        }
        if (music != currentMusic)
        {
            SoundManager sound = SoundManager.GetInstance();
            if (sound != null)
            {
                // A paused music is stopped too, or its channel would keep the clip and answer for it.
                if (currentMusic != null && (sound.IsPlaying(currentMusic) || pausedMusic == currentMusic))
                    sound.StopAllMusic();
                if (music != null)
                    sound.PlayMusic(music, true);
            }
            currentMusic = music;
            pausedMusic = null;
            Debug.Log("Phase manager: phase " + id + " music " + (music != null ? music.name : "none") + " at " +
                      Time.realtimeSinceStartup.ToString("0.000", CultureInfo.InvariantCulture));
        }
        // A background screen covers the stage scenery, which is hidden while one is open.
        if (background != currentBackground)
        {
            GameObject scenery = StageSceneLoader.GetLoadedScenery();
            if (currentBackground != null)
            {
                currentBackground.CloseImmediately();
                if (scenery != null)
                    scenery.SetActive(true);
            }
            if (background != null)
            {
                background.Open();
                if (scenery != null)
                    scenery.SetActive(false);
            }
            currentBackground = background;
            Debug.Log("Phase manager: phase " + id + " background " + (background != null ? background.name : "none") +
                      (scenery != null ? ", scenery " + scenery.name + " active " + scenery.activeSelf : ""));
        }
    }
}

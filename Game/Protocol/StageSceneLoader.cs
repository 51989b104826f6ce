// Loads a stage's lane scenery. Only the flag the match start waits on is here.
public static class StageSceneLoader
{
    public static bool IsLoading;
}

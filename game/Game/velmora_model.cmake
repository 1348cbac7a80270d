# The game model of one play-through: the domains, the loop and the shared enumerations and values.
velmora_library(velmora_model
  SOURCES
    ActionFactory.cpp AgeDependentRangeParameter.cpp ApplicationContext.cpp Balance.cpp BundleVersion.cpp
    Business.cpp BusinessIncomeComponent.cpp BusinessManager.cpp BusinessState.cpp BusinessTimeComponent.cpp
    Calendar.cpp Characters.cpp Context.cpp Crashlytic.cpp Dependency.cpp Device.cpp Education.cpp
    EducationQueries.cpp Expenses.cpp Experience.cpp ExperienceComponent.cpp Findings.cpp FireDetector.cpp
    GameOver.cpp Garage.cpp IBusinessManager.cpp IInventory.cpp IJob.cpp Income.cpp Inventory.cpp
    Investition.cpp InvestitionComponent.cpp Job.cpp JobComponent.cpp LifeTime.cpp
    LifeTimeComponent.cpp Loop.cpp ModelValues.cpp PaymentComponent.cpp PredicateFactory.cpp
    PropertyManager.cpp PropertyStatisticsComponent.cpp Refound.cpp Scheduler.cpp Settings.cpp
    SettingsPurchases.cpp SettingsRequirements.cpp SharedResources.cpp State.cpp StorylineCompleted.cpp
    Transport.cpp TransportInventoryDecorator.cpp TransportRefund.cpp TurnPerformer.cpp Welfare.cpp
    WelfareComponent.cpp
  DEPS velmora_base velmora_quantities velmora_storage velmora_utils qeth_utils kiln_core velmora_settings
    velmora_remote
    velmora_tutorialv3 velmora_triggertutorial platform_foundation)
